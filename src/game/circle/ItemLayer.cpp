/*
 * Builds two icon-and-number bars and a pause button, and runs the show, count and hide cycle of
 * the power bar. Both bars come from createBar, which sizes the bar to its text and hands the
 * label back for later changes. The power bar starts hidden; showPowerBg resets and reveals it,
 * and hidePowerBg fades it out. Storing a new power count does not redraw it, so
 * updateCurPowerLabel has to be called afterwards.
 */
#include "game/circle/ItemLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/circle/GameLayer.h"
#include "game/data/GameData.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"

namespace {

constexpr float kBarHeight = 52.f;
// The part of the bar picture that may stretch; what lies outside it keeps its shape when the bar
// is widened.
const tf::Rect kBarInsets{30, 5, 105, 42};

}  // namespace

ItemLayer* ItemLayer::create() {
    return tf::createWith(new ItemLayer(), [](ItemLayer* layer) { return layer->init(); });
}

// The width is icon plus text plus `extra`, which has to cover the left margin, the gap and the
// right margin. With a 40 point icon, 60 points of text, extra 35 and gap 5, the bar is 135 wide,
// the icon starts at 9.45 and the label at 54.45, leaving about 20 points on the right. If the
// label cannot be made, `label` is null and the bar shows its icon alone.
tf::Scale9Sprite* ItemLayer::createBar(const char* icon, const std::string& text, float gap,
                                       float extra, tf::Label*& label) {
    tf::Scale9Sprite* bar = tf::Scale9Sprite::createWithSpriteFrame(
        zok_GetSpriteFrame("shouye_heitiao.png"), kBarInsets);
    if (!bar) return nullptr;
    bar->setAnchorPoint({0.f, 0.5f});
    tf::Sprite* iconSprite = zok_CreateSprite(icon);
    iconSprite->setAnchorPoint({0.f, 0.5f});
    // The map starts at '0' and follows character order, so the ':' of the power text is the cell
    // right after '9'.
    label = tf::Label::createWithCharMap("img/shuzi.png", 20, 33, '0');
    const float labelWidth = label ? (label->setString(text), label->getContentSize().width) : 0.f;
    const float iconWidth = iconSprite->getContentSize().width;
    bar->setContentSize({iconWidth + labelWidth + extra, kBarHeight});
    iconSprite->setPosition(0.07f * bar->getContentSize().width, kBarHeight * 0.5f);
    bar->addChild(iconSprite);
    if (label) {
        label->setAnchorPoint({0.f, 0.5f});
        label->setPosition(iconSprite->getPositionX() + iconWidth + gap, kBarHeight * 0.5f);
        bar->addChild(label);
    }
    return bar;
}

bool ItemLayer::init() {
    if (!BasicLayer::init()) return false;
    GameData* data = GameData::getInstance();
    data->setCurStarNum(data->getMaxStarNum());
    m_starBar = createBar("youxijiemian_3.png", std::to_string(data->getMaxStarNum()), 5.f, 35.f,
                          m_starLabel);
    if (m_starBar) {
        m_starBar->setPosition(perVec2(0.02f, 0.95f));
        addChild(m_starBar);
    }
    m_powerBar = createBar("youxijiemian_2_2.png", "0:4", 10.f, 40.f, m_powerLabel);
    if (m_powerBar) {
        // Under the star bar, where the player sees it.
        m_powerBar->setPosition(perVec2(0.02f, 0.88f));
        // Lets the fade on the bar reach the icon and digits, which are its children.
        m_powerBar->setCascadeOpacityEnabled(true);
        m_powerBar->setVisible(false);
        addChild(m_powerBar);
    }
    MySprite* pause = MySprite::create("#youxijiemian_zanting.png", [this](MySprite*) {
        // The button works only while this layer is a direct child of the GameLayer; under another
        // parent a touch does nothing.
        if (auto* game = dynamic_cast<GameLayer*>(getParent())) game->pauseGame();
    });
    if (pause) {
        pause->setName("pauseButton");
        pause->setPosition(perVec2(0.92f, 0.95f));
        pause->setSwallTouchs(true);
        addChild(pause);
    }
    return true;
}

void ItemLayer::showPowerBg() {
    if (!m_powerBar) return;
    // A hide may still be running; left alone, it would fade and hide the bar just shown. The
    // opacity is restored because a finished fade leaves it at 0.
    m_powerBar->stopAllActions();
    m_powerBar->setOpacity(255);
    m_powerBar->setVisible(true);
    m_powerSpNum = 0;
    updateCurPowerLabel();
}

void ItemLayer::hidePowerBg() {
    // The count drops at once, but the label keeps its last text while the bar waits half a second
    // and fades for another half.
    m_powerSpNum = 0;
    if (!m_powerBar) return;
    m_powerBar->runAction(
        tf::Sequence::create(tf::DelayTime::create(0.5f), tf::FadeOut::create(0.5f),
                             tf::CallFunc::create([this] { m_powerBar->setVisible(false); })));
}

void ItemLayer::updateCurPowerLabel() {
    if (!m_powerLabel || !m_powerBar) return;
    const float before = m_powerLabel->getContentSize().width;
    // The shown number stops at the goal though the stored count may go past it: a count of 6
    // reads "4:4". The bar then widens or narrows by the change in text width, which keeps the
    // margins from createBar.
    m_powerLabel->setString(std::to_string(std::min(m_powerSpNum, kPowerGoal)) + ":4");
    const float grow = m_powerLabel->getContentSize().width - before;
    const tf::Size size = m_powerBar->getContentSize();
    m_powerBar->setContentSize({size.width + grow, size.height});
}
