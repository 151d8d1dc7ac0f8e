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

// What the one-touch flying games keep up (a picture, or the prefix of its frames): a tap
// anywhere throws it up again, once it has sunk below this share of the screen.
constexpr std::string_view kFlyerImages[] = {"qt_pic_1.png", "minigame/BirdFly/bird_"};
constexpr float kFlyerLow = 0.45f;
// The flying bird's prompt for its first tap.
constexpr std::string_view kFlyerPrompt = "minigame/BirdFly/x_ic_28.png";

bool isFlyer(const JsonValue& node) {
    const std::string& image = node["image"].asString();
    for (std::string_view flyer : kFlyerImages) {
        if (image.compare(0, flyer.size(), flyer) == 0) return true;
    }
    return false;
}

bool isFlyerPrompt(const JsonValue& node) {
    return node["image"].asString() == kFlyerPrompt;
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
    // A flying game is played by its flyer alone: the pieces around it are not to be tapped.
    findLowest(screen, screenHeight, isFlyer, best);
    if (best) {
        const Point flyer = *best;
        best.reset();
        findLowest(screen, screenHeight, isFlyerPrompt, best);
        if (best) return best;
        if (flyer.y < kFlyerLow * screenHeight) return Point{flyer.x, screenHeight / 2.f};
        return std::nullopt;
    }
    findLowest(screen, screenHeight, isTarget, best);
    if (!best) findLowest(screen, screenHeight, isStartPanel, best);
    return best;
}
