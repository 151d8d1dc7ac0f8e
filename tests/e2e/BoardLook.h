#pragma once

#include <optional>
#include <string>
#include <vector>

#include "JsonValue.h"

// What a player sees in a dump of the running scene: the tiles to tap and where things are.
class BoardLook {
  public:
    struct Point {
        int x = 0;
        int y = 0;
    };

    // The centre of a node's box, in window design points.
    static Point centre(const JsonValue& node);
    // Every node of `type` under `node`, itself included.
    static std::vector<const JsonValue*> all(const JsonValue& node, const std::string& type);
    // The first visible node whose picture is `image`.
    static const JsonValue* withImage(const JsonValue& node, const std::string& image);
    // The tile to tap next: the lowest black tile on screen that has not been hit yet (hit
    // tiles turn pale).
    static const JsonValue* nextBlackTile(const JsonValue& screen);
};
