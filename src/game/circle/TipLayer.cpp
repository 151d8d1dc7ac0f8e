/*
 * Steps the tutorial through its pictures. nextStep refuses while a picture is sliding or the last
 * one has been reached; otherwise it shows the picture and has setTipStep swap it and start the
 * slide. Two flags gate the taps: one is true while a picture slides, the other lets a tap act on
 * the current step. The back and play buttons both leave through leaveTutorial.
 */
#include "game/circle/TipLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/circle/CircleLayer.h"
#include "game/circle/CircleManager.h"
#include "game/circle/SceneManager.h"
#include "game/data/GameData.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"

namespace {

constexpr int kTipOrder = 100;

void leaveTutorial(const char* scene) {
    // The flag is cleared first, so that code run by the scene change already reads it as false.
    GameData::getInstance()->setisInHelpLayer(false);
    SceneManager::getInstance()->replaceScene(scene, 1.f);
}

}  // namespace

TipLayer* TipLayer::create() {
    return tf::createWith(new TipLayer(), [](TipLayer* layer) { return layer->init(); });
}

bool TipLayer::init() {
    if (!BasicLayer::init()) return false;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("helpLayer.plist");
    tf::Sprite* banner = zok_CreateSprite("jiaoxue.png");
    banner->setPosition(perVec2(0.5f, 0.9f));
    addChild(banner, kTipOrder);
    if (MySprite* back =
            MySprite::create("#fanhui.png", [](MySprite*) { leaveTutorial("HomeScene"); })) {
        back->setName("backButton");
        back->setAnchorPoint({0.f, 0.5f});
        back->setPosition(perVec2(0.03f, 0.951f));
        back->setSwallTouchs(true);
        addChild(back, kTipOrder);
    }
    m_tipBg = zok_CreateSprite("bangzhu_1.png");
    m_tipBg->setName("tip");
    m_tipBg->setPosition(perVec2(0.5f, 0.17f));
    m_tipBg->setVisible(false);
    addChild(m_tipBg, kTipOrder);
    return true;
}

void TipLayer::onEnter() {
    BasicLayer::onEnter();
    scheduleOnce(
        [this](float) {
            // The test for step 0 keeps this delayed call from skipping a picture when a step was
            // already shown within the second, or when the layer is entered again.
            if (m_tipStep == 0) nextStep();
        },
        1.f, "firstTip");
}

void TipLayer::nextStep() {
    // With five steps, step 4 still passes (4 > 4 is false) and moves on to 5; at 5 the call does
    // nothing.
    if (m_tipStep > m_stepCount - 1 || m_isTipMoveing) return;
    m_tipBg->setVisible(true);
    setTipStep(m_tipStep + 1);
}

void TipLayer::setTipStep(int step) {
    const float width = tf::Director::getInstance()->getWinSize().width;
    m_canContinueNextStep = true;
    m_isTipMoveing = true;
    // Stopping the old slide also drops its callback, which could otherwise clear the moving flag
    // while the new slide runs. In a window 480 points wide the picture goes from 720 to 240, the
    // middle.
    m_tipBg->stopAllActions();
    m_tipBg->setPositionX(1.5f * width);
    m_tipBg->runAction(
        tf::Sequence::create(tf::EaseRate<tf::RateCurve::In>::create(
                                 tf::MoveBy::create(kSlideSeconds, {-width, 0.f}), 2.f),
                             tf::CallFunc::create([this] { m_isTipMoveing = false; })));
    m_tipStep = std::min(step, m_stepCount);
    char name[32];
    std::snprintf(name, sizeof name, "bangzhu_%d.png", step);
    m_tipBg->setSpriteFrame(zok_GetSpriteFrame(name));
}

void TipLayer::hideTip() {
    m_tipBg->setVisible(false);
}

void TipLayer::createOtherCircle() {
    // The permission is withdrawn even when no circle layer has been set; setTipStep gives it
    // back.
    m_canContinueNextStep = false;
    if (!m_circleLayer) return;
    m_circleLayer->getCircleManager()->createHelpNextCircle(m_circleLayer->getHeroCircle());
}

void TipLayer::completeGuide() {
    // The button's name doubles as the mark that it exists, so repeated calls on the last step add
    // only one.
    if (m_tipStep != m_stepCount || getChildByName("playButton")) return;
    MySprite* play =
        MySprite::create("#bangzhu_7.png", [](MySprite*) { leaveTutorial("GameScene"); });
    if (!play) return;
    play->setName("playButton");
    play->setSwallTouchs(true);
    play->setPosition(perVec2(1.5f, 0.15f));
    addChild(play, kTipOrder);
    play->runAction(tf::MoveTo::create(kSlideSeconds, perVec2(0.5f, 0.15f)));
}
