#include "DumpBot.h"

#include <string_view>

namespace {

// The arcade games' pieces count too: a minesweeper cover, a shooter's column button, the
// tower's base and the dodge's blocks, so that those games are played rather than left idle.
constexpr std::string_view kTargetImages[] = {
    "main_black",        "zhizhuwang",      "main_caise",  "main_orange", "CleanMine/sl_cc_1.png",
    "Shooting/sh_2.png", "lunhui_hero.png", "qt_pic_3.png"};

// The panels of the games that wait for a first touch anywhere before they run.
constexpr std::string_view kStartPanels[] = {"ts_bg_1.png", "ts_bg_2.png", "ts_bg_3.png",
                                             "ts_bg_4.png"};

bool isStartPanel(const JsonValue& node) {
    const std::string& image = node["image"].asString();
    for (std::string_view panel : kStartPanels) {
        if (image == panel) return true;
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
template <class Match>
void findLowest(const JsonValue& node, float screenHeight, const Match& match,
                std::optional<DumpBot::Point>& best) {
    if (!node["visible"].asBool()) return;
    if (match(node)) {
        const JsonValue& box = node["box"];
        const float x = float(box[0].asNumber() + box[2].asNumber() / 2);
        const float y = float(box[1].asNumber() + box[3].asNumber() / 2);
        if (y >= 0 && y <= screenHeight && (!best || y < best->y)) best = DumpBot::Point{x, y};
    }
    for (const JsonValue& child : node["children"].items())
        findLowest(child, screenHeight, match, best);
}

}  // namespace

std::optional<DumpBot::Point> DumpBot::nextTarget(const JsonValue& screen, float screenHeight) {
    std::optional<Point> best;
    findLowest(screen, screenHeight, isTarget, best);
    if (!best) findLowest(screen, screenHeight, isStartPanel, best);
    return best;
}
