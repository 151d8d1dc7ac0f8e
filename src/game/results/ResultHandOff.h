#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Color.h"

class CGameFinishedScene;

namespace tf {
class Scene;
}

// What a game hands the result screen when it ends: its mode, sub-mode, record key and score.
// Every field has a default, so a game names only what it has.
struct ResultHandOff {
    int mode = 0;
    std::string subMode{};
    std::string recordKey{};
    float score = 0.f;
    std::optional<tf::Color4B> background{};
    // The lost game's error sound plays as the result screen comes.
    bool errorSound = false;
    // What the score is: a count (more is better), a race's seconds shown with two decimals or
    // a game's seconds shown as minutes (fewer are better in both), or nothing at all for a
    // game lost without a score.
    enum class Kind { Count, Seconds, FewestMinutes, Failed };
    Kind kind = Kind::Count;
    // Extra decoration on the result screen before it shows.
    std::function<void(CGameFinishedScene*)> decorate{};
    // Runs once the result screen has taken the game's place.
    std::function<void()> afterwards{};

    // Through the ad pacing, and once the pictures only this result screen shows are decoded,
    // the result screen takes the place of `game` on the scene stack; the game is kept alive
    // until then. A game that has left the screen by then (its player
    // went back) gets no result screen.
    void replace(tf::Scene* game) const;
};
