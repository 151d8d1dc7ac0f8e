/*
 * Supplies a themed mode with its settings and its picture and leaves play itself to CThemedMode.
 * The constructor hands the table from rules() to the base class, and initLook stacks a plain
 * colour layer and a picture.
 */
#include "game/themed/CFengYe.h"

#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr float kPictureScale = 0.625f;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_32.png";
    rules.pickImage2 = "bk_t_109.png";
    rules.pickAtConstruction = true;
    rules.speedStep = 2.f;
    rules.slowEnd = true;
    rules.tileImage = "gameBlock_white.png";
    rules.targetImage = "main_orange.png";
    rules.hitBurst = "p_fengye.plist";
    rules.playId = CFengYe::kMode;
    rules.resultMode = CFengYe::kMode;
    rules.recordKey = "FengYe";
    rules.resultBackground = tf::Color4B{36, 197, 212, 255};
    return rules;
}

}  // namespace

CFengYe::CFengYe() : CThemedMode(rules()) {}

CFengYe* CFengYe::create() {
    return finishCreate(new CFengYe());
}

void CFengYe::initLook() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // Order -1 keeps the colour layer behind children added at the default order 0.
    if (tf::LayerColor* sky = tf::LayerColor::create({192, 239, 253, 255}, win.width, win.height)) {
        addChild(sky, -1);
    }
    // The autumn picture stands on the bottom edge of the window.
    tf::Sprite* picture = showBackground("beijingtu_qiu.png", false);
    picture->setScale(kPictureScale);
    // With the anchor at bottom centre, y = 0 puts the picture's lower edge on the window's,
    // whatever its scale.
    picture->setAnchorPoint({0.5f, 0.f});
    picture->setPosition(win.width * 0.5f, 0.f);
}
