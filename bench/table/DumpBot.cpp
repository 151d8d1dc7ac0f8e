#include "DumpBot.h"

#include <string_view>

namespace {

constexpr std::string_view kTargetImages[] = {"main_black", "zhizhuwang", "main_caise",
                                              "main_orange"};

// What the one-touch flying games keep up: a tap anywhere throws it up again.
constexpr std::string_view kFlyerImages[] = {"qt_pic_1.png"};
// A flyer is thrown up again once it has sunk below this share of the screen.
constexpr float kFlyerLow = 0.45f;

bool isFlyer(const JsonValue& node) {
    const std::string& image = node["image"].asString();
    for (std::string_view flyer : kFlyerImages) {
        if (image == flyer) return true;
    }
    return false;
}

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
    if (isFlyer(node)) {
        if (node["box"][1].asNumber() < kFlyerLow * screenHeight)
            best = DumpBot::Point{screenHeight / 4.f, screenHeight / 2.f};
        return;
    }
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
