#include "DumpBot.h"

#include <string_view>

namespace {

constexpr std::string_view kTargetImages[] = {"main_black", "zhizhuwang", "main_caise",
                                              "main_orange"};

bool isTarget(const JsonValue& node) {
    const std::string& image = node["image"].asString();
    if (image.empty() || node["opacity"].asNumber() != 255) return false;
    for (std::string_view prefix : kTargetImages) {
        if (image.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// Only nodes whose whole chain of parents is visible are on screen.
void findLowest(const JsonValue& node, float screenHeight, std::optional<DumpBot::Point>& best) {
    if (!node["visible"].asBool()) return;
    if (isTarget(node)) {
        const JsonValue& box = node["box"];
        const float x = float(box[0].asNumber() + box[2].asNumber() / 2);
        const float y = float(box[1].asNumber() + box[3].asNumber() / 2);
        if (y >= 0 && y <= screenHeight && (!best || y < best->y)) best = DumpBot::Point{x, y};
    }
    for (const JsonValue& child : node["children"].items()) findLowest(child, screenHeight, best);
}

}  // namespace

std::optional<DumpBot::Point> DumpBot::nextTarget(const JsonValue& screen, float screenHeight) {
    std::optional<Point> best;
    findLowest(screen, screenHeight, best);
    return best;
}
