#include "BoardLook.h"

BoardLook::Point BoardLook::centre(const JsonValue& node) {
    const JsonValue& box = node["box"];
    return {int(box[0].asNumber() + box[2].asNumber() / 2),
            int(box[1].asNumber() + box[3].asNumber() / 2)};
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

const JsonValue* BoardLook::withImage(const JsonValue& node, const std::string& image) {
    if (node["image"].asString() == image && node["visible"].asBool()) return &node;
    for (const JsonValue& child : node["children"].items()) {
        if (const JsonValue* found = withImage(child, image)) return found;
    }
    return nullptr;
}

const JsonValue* BoardLook::nextBlackTile(const JsonValue& screen) {
    const JsonValue* next = nullptr;
    for (const JsonValue* tile : all(screen, "zokUISpriteEx")) {
        if ((*tile)["image"].asString() != "main_black.png" || (*tile)["opacity"].asNumber() != 255)
            continue;
        const int y = centre(*tile).y;
        if (y < 0 || y > 800) continue;
        if (!next || y < centre(*next).y) next = tile;
    }
    return next;
}
