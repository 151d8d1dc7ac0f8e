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
    struct Position {
        double x = 0;
        double y = 0;
    };
    // How much of a node has to be shown for a search to count it.
    enum class Shown {
        Anyway,       // shown or not
        Itself,       // the node is visible
        WithParents,  // the node and every node above it are visible
    };

    // The centre of a node's box, in window design points.
    static Position position(const JsonValue& node);
    // The same, cut to whole points.
    static Point centre(const JsonValue& node);
    // The first node under `node` (itself included) for which `match` holds, in drawing order.
    template <class Match>
    static const JsonValue* find(const JsonValue& node, const Match& match) {
        if (match(node)) return &node;
        for (const JsonValue& child : node["children"].items()) {
            if (const JsonValue* found = find(child, match)) return found;
        }
        return nullptr;
    }
    // Every node of `type` under `node`, itself included.
    static std::vector<const JsonValue*> all(const JsonValue& node, const std::string& type);
    // The first node whose picture is `image`, shown as far as `shown` asks.
    static const JsonValue* withImage(const JsonValue& node, const std::string& image,
                                      Shown shown = Shown::Itself);
    // The first visible node showing `text`; with `type` set, only nodes of that type count.
    static const JsonValue* withText(const JsonValue& node, const std::string& text,
                                     const std::string& type = {});
    // The tile to tap next: of the black tiles on screen that have not been hit yet (hit tiles
    // turn pale), the one nearest to where rows come in: the bottom edge, or the top on a
    // `reverse` board.
    static const JsonValue* nextBlackTile(const JsonValue& screen, bool reverse = false);
};
