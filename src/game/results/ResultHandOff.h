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
struct ResultHandOff {
    int mode = 0;
    std::string subMode = {};
    std::string recordKey = {};
    float score = 0.f;
    std::optional<tf::Color4B> background = std::nullopt;
    // The score is a time in seconds (shown with two decimals) and the lower one is the better.
    bool isTime = false;
    bool lowerIsBetter = false;
    // A lost race: the result screen says so and keeps no score.
    bool failed = false;
    // Extra decoration on the result screen before it shows.
    std::function<void(CGameFinishedScene*)> decorate = nullptr;
    // Runs once the result screen has taken the game's place.
    std::function<void()> afterwards = nullptr;

    // Through the ad pacing, the result screen takes the place of `game` on the scene stack;
    // the game is kept alive until then.
    void replace(tf::Scene* game) const;
};
