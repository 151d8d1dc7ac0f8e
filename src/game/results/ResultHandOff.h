#pragma once

#include <optional>
#include <string>

#include "engine/core/Color.h"

namespace tf {
class Scene;
}

// What a game of its own (not a tile board) hands the result screen when it ends: its mode,
// sub-mode, record key and score. Every field has a default, so a game names only what it has.
struct ResultHandOff {
    int mode = 0;
    std::string subMode{};
    std::string recordKey{};
    float score = 0.f;
    std::optional<tf::Color4B> background{};
    // The lost game's error sound plays as the result screen comes.
    bool errorSound = false;
    // What the score is: a count (more is better), seconds shown as minutes (fewer are
    // better), or nothing at all for a game lost without a score.
    enum class Kind { Count, FewestSeconds, Failed };
    Kind kind = Kind::Count;

    // Through the ad pacing, the result screen takes the place of `game` on the scene stack;
    // the game is kept alive until then. A game that has left the screen by then (its player
    // went back) gets no result screen.
    void replace(tf::Scene* game) const;
};
