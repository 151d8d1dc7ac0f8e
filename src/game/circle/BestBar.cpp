/*
 * Assembles an icon and a number on a stretchable bar sized to hold them. The parts are measured
 * first, then the bar is sized, and only then are they placed, because the icon's inset is a share
 * of the final width.
 */
#include "game/circle/BestBar.h"

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"

namespace {

constexpr float kBarHeight = 52.f;

}  // namespace

tf::Node* BestBar::create(const std::string& frame, const std::string& icon, int count,
                          float extra) {
    tf::Scale9Sprite* bar = zok_CreateScale9Sprite(frame);
    if (!bar) return nullptr;
    tf::Sprite* iconSprite = zok_CreateSprite(icon);
    iconSprite->setAnchorPoint({0.f, 0.5f});
    tf::Label* label = tf::Label::createWithCharMap("img/shuzi.png", 20, 33, '0');
    float labelWidth = 0.f;
    if (label) {
        label->setString(std::to_string(count));
        label->setName("count");
        labelWidth = label->getContentSize().width;
    }
    const float iconWidth = iconSprite->getContentSize().width;
    // A 40-point icon, a 60-point label and 30 extra give a width of 130, with the icon at 9.1 and
    // the digits at 54.1.
    bar->setContentSize({iconWidth + labelWidth + extra, kBarHeight});
    iconSprite->setPosition(0.07f * bar->getContentSize().width, kBarHeight * 0.5f);
    bar->addChild(iconSprite);
    if (label) {
        label->setAnchorPoint({0.f, 0.5f});
        label->setPosition(iconSprite->getPositionX() + iconWidth + 5.f, kBarHeight * 0.5f);
        bar->addChild(label);
    }
    return bar;
}
