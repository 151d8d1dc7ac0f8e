#pragma once

namespace tf {
class Action;
class Sprite;
}  // namespace tf

// The pieces the hazard modes share: the black sheet that darkens the screen, the lightning
// that flashes on it, and the short sign that drifts up and fades away.
class CHazardEffects {
  public:
    // A black sprite over the whole window, fully transparent until a mode darkens it.
    static tf::Sprite* createDarkOverlay();
    // Forever: the screen goes black over 1 s, thunder, five flashes in 0.5 s, clear again,
    // and 4 s of calm.
    static tf::Action* lightningCycle();
    // Shows `tip`, waits 1 s, then lets it rise 40 points while it fades out over 1 s; with
    // `hideAfter` it is hidden at the end.
    static void floatTipAway(tf::Sprite* tip, bool hideAfter);

    static constexpr const char* kThunderSound = "music/dalei.mp3";
};
