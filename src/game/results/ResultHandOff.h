#pragma once

#include <optional>
#include <string>

#include "engine/core/Color.h"

namespace tf {
class Scene;
}

// What a game of its own (not a tile board) hands the result screen when it ends: its mode,
// sub-mode, record key and score.
struct ResultHandOff {
    int mode = 0;
    std::string subMode;
    std::string recordKey;
    float score = 0.f;
    std::optional<tf::Color4B> background;

    // Through the ad pacing, the result screen takes the place of `game` on the scene stack;
    // the game is kept alive until then.
    void replace(tf::Scene* game) const;
};
