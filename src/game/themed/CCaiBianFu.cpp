/*
 * Sets up a game through rule values and a background picture alone; taps, scoring and the end of
 * the game are left to CThemedMode, so a change in play means a different rule value or another
 * overridden hook.
 */
#include "game/themed/CCaiBianFu.h"

namespace {

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_2.png";
    rules.pickImage2 = "bk_t_79.png";
    rules.speedStep = 2.f;
    rules.slowEnd = true;
    rules.tileImage = "gameBlock_white.png";
    rules.targetImage = "main_black.png";
    rules.hitBurst = "bianfu.plist";
    rules.playId = CCaiBianFu::kMode;
    rules.resultMode = CCaiBianFu::kMode;
    rules.recordKey = "caibianfu";
    rules.resultBackground = tf::Color4B{36, 197, 212, 255};
    return rules;
}

}  // namespace

CCaiBianFu::CCaiBianFu() : CThemedMode(rules()) {}

CCaiBianFu* CCaiBianFu::create() {
    return finishCreate(new CCaiBianFu());
}

void CCaiBianFu::initLook() {
    showBackground("halloweenBg.jpg", false);
}
