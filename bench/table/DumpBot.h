#pragma once

#include <optional>
#include <string>

#include "JsonValue.h"

// Reads a scene dump the way a careful player looks at the screen: the tile to tap next is the
// lowest target tile on screen that is shown and not yet hit (hit tiles turn pale). Targets are
// the black tile, the pictures the themed modes use for theirs and the pieces of the arcade
// games. A game with no tiles that waits for a first touch is started by a tap on its prompt.
// In the flying games a tap throws the ball or the bird up whenever it has sunk below the
// middle of the screen.
class DumpBot {
  public:
    struct Point {
        float x = 0.f;
        float y = 0.f;
    };

    static std::optional<Point> nextTarget(const JsonValue& screen, float screenHeight);
    static const std::string& sceneType(const JsonValue& screen) {
        return screen["type"].asString();
    }
};
