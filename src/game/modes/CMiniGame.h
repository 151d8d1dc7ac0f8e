#pragma once

#include <string>

#include "game/shell/CSceneEx.h"

namespace tf {
class LayerColor;
}

// What the one-screen mini-games share around their own play: the random-pick announcement,
// the banner shown half a second after the game comes on screen, one play counted per game,
// a cover that takes every touch once play is over, and the hand-off to the result screen
// through the ad pacing. A game shown again after it ended (an ad closed over it) makes room
// for a fresh game of the same sub-mode instead of counting a play.
class CMiniGame : public CSceneEx {
  public:
    // What the result screen is told when the game ends.
    struct Result {
        std::string subText;
        // The record is kept under recordKey + "_new_record".
        std::string recordKey;
        int score = 0;
        // The lost-game sound plays as the game hands over.
        bool errorSound = false;
    };

    ~CMiniGame() override;

    void onEnter() override;
    void onExit() override;

    // Asks the host for the banner; scheduled half a second after the game comes on screen.
    void onShowBanner(float dt);

    int getPlayMode() const { return m_playMode; }
    bool getResultRequested() const { return m_resultRequested; }

  protected:
    explicit CMiniGame(int playMode);

    // A new game of the same sub-mode, not yet shown; nullptr when it cannot be made. A game
    // that starts over in place each time it is shown never ends this way and needs none.
    virtual CMiniGame* createAgain() const { return nullptr; }
    // Whether the game on screen has ended, so that showing it again starts a fresh one;
    // by default once its result was asked for.
    virtual bool getGameOver() const { return m_resultRequested; }

    // Shows the announcement for one second when the game was a random pick.
    void showRandomPick(const std::string& image1, const std::string& image2,
                        const std::string& image3);
    // A transparent window-sized layer at `order` on the scene that claims every touch.
    tf::LayerColor* addTouchCover(int order);
    // Hands the result to the result screen once the ad pacing lets it; the result screen
    // takes the scene's place.
    void handOffResult(const Result& result);

  private:
    int m_playMode = -1;
    bool m_resultRequested = false;
};
