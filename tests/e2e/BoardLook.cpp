/*
 * Searches a JSON dump of the running scene for nodes by type, picture or text and turns their
 * boxes into points to tap. The searches go depth first, a node before its children, and the
 * pointers they return point into the caller's dump, so it must outlive them.
 */
#include "BoardLook.h"

// The box holds x, y, width and height: [100, 200, 120, 200] gives (160, 300).
BoardLook::Position BoardLook::position(const JsonValue& node) {
    const JsonValue& box = node["box"];
    return {box[0].asNumber() + box[2].asNumber() / 2, box[1].asNumber() + box[3].asNumber() / 2};
}

BoardLook::Point BoardLook::centre(const JsonValue& node) {
    const Position at = position(node);
    return {int(at.x), int(at.y)};
}

std::vector<const JsonValue*> BoardLook::all(const JsonValue& node, const std::string& type) {
    std::vector<const JsonValue*> found;
    if (node["type"].asString() == type) found.push_back(&node);
    for (const JsonValue& child : node["children"].items()) {
        std::vector<const JsonValue*> below = all(child, type);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

const JsonValue* BoardLook::withImage(const JsonValue& node, const std::string& image,
                                      Shown shown) {
    // A hidden node ends the search of its whole subtree here, whereas Itself still finds a
    // visible child below a hidden parent.
    if (shown == Shown::WithParents && !node["visible"].asBool()) return nullptr;
    if (node["image"].asString() == image && (shown == Shown::Anyway || node["visible"].asBool()))
        return &node;
    for (const JsonValue& child : node["children"].items()) {
        if (const JsonValue* found = withImage(child, image, shown)) return found;
    }
    return nullptr;
}

const JsonValue* BoardLook::withText(const JsonValue& node, const std::string& text,
                                     const std::string& type) {
    return find(node, [&](const JsonValue& n) {
        return n["text"].asString() == text && n["visible"].asBool() &&
               (type.empty() || n["type"].asString() == type);
    });
}

const JsonValue* BoardLook::nextBlackTile(const JsonValue& screen, bool reverse) {
    const JsonValue* next = nullptr;
    double nextY = 0;
    for (const JsonValue* tile : all(screen, "zokUISpriteEx")) {
        if ((*tile)["image"].asString() != "main_black.png" || (*tile)["opacity"].asNumber() != 255)
            continue;
        const double y = position(*tile).y;
        if (y < 0 || y > 800) continue;
        // Small y is the bottom edge: with centres at 100 and 300 a normal board picks 100, a
        // reverse one 300. On a tie the first tile found stays.
        if (!next || (reverse ? y > nextY : y < nextY)) {
            next = tile;
            nextY = y;
        }
    }
    return next;
}
