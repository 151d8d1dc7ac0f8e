/*
 * Draws the runner and times its shield, leaving the movement to others. Changing the rim side
 * flips the sprite, moves its anchor and places the shield to match. setIsInGadMode starts or ends
 * the shield, update counts its time each frame, and god2End runs the warning once per shield.
 */
#include "game/circle/Hero.h"

#include <cstdio>

#include "engine/actions/Blink.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

namespace {

constexpr float kOutsideAnchorY = 0.95f;
constexpr int kShieldOrder = -1;
constexpr int kWarningAction = 7;

std::string heroFrame() {
    char name[32];
    // Kinds count from 0 and frame names from 1, so kind 0 uses goumai_1_4.png.
    std::snprintf(name, sizeof name, "goumai_%d_4.png",
                  GameData::getInstance()->getSelHeroKind() + 1);
    return name;
}

}  // namespace

Hero* Hero::create(float speed, float startRadian, bool clockwise) {
    return tf::createWith(
        new Hero(), [&](Hero* hero) { return hero->initHero(speed, startRadian, clockwise); });
}

bool Hero::initHero(float speed, float startRadian, bool clockwise) {
    tf::SpriteFrame* frame = tf::SpriteFrameCache::getInstance()->findSpriteFrame(heroFrame());
    if (!(frame ? initWithSpriteFrame(frame) : init())) return false;
    m_moveSpeed = speed;
    m_startRadian = startRadian;
    m_shield = zok_CreateSprite("youxijiemian_7.png");
    m_shield->setAnchorPoint({0.5f, 0.f});
    m_shield->setVisible(false);
    addChild(m_shield, kShieldOrder);
    setIsMoveByClockwise(clockwise);
    // Must come after the shield is created, because it calls placeShield, which uses the shield.
    setIsRunInCircle(true);
    return true;
}

void Hero::onEnter() {
    tf::Sprite::onEnter();
    scheduleUpdate();
}

void Hero::setIsMoveByClockwise(bool clockwise) {
    m_isMoveByClockwise = clockwise;
    setFlippedX(clockwise);
}

void Hero::setIsRunInCircle(bool inside) {
    m_isRunInCircle = inside;
    setFlippedY(!inside);
    setAnchorPoint({0.5f, inside ? 0.f : kOutsideAnchorY});
    placeShield();
}

void Hero::placeShield() {
    const tf::Size size = getContentSize();
    m_shield->setFlippedY(!m_isRunInCircle);
    m_shield->setPosition(size.width * 0.5f, m_isRunInCircle ? 0.f : size.height * kOutsideAnchorY);
}

void Hero::setIsInGadMode(bool on, float seconds) {
    m_stayGadModeTime = seconds;
    m_gadElapsed = 0.f;
    m_gadWarned = false;
    m_isInGadMode = on;
    m_shield->setVisible(on);
    if (!on) return;
    // A new shield cuts the warning of the old one short.
    stopActionByTag(kWarningAction);
    m_shield->stopAllActions();
}

void Hero::update(float dt) {
    if (!m_isInGadMode) return;
    m_gadElapsed += dt;
    // With 8 seconds the warning starts once more than 6.5 have passed; the flag keeps later
    // frames from starting it again.
    if (!m_gadWarned && m_stayGadModeTime - m_gadElapsed < kWarningSeconds) god2End();
    if (m_gadElapsed > m_stayGadModeTime) setIsInGadMode(false, kGadSeconds);
}

void Hero::god2End() {
    m_gadWarned = true;
    m_shield->runAction(tf::Blink::create(1.3f, 4));
    auto note = [] { CSingleton<CMusicManager>::getInstance()->doPlayMusic(true); };
    // The sequence lasts 0.5 + 1 + 1.5 = 3 seconds, longer than the 1.5 that remain. Begun at 6.5
    // seconds, it sounds notes at 6.5, 7 and 8 and hides the shield at 9.5, which is why
    // setIsInGadMode stops it by its tag: a shield taken at 9 would otherwise vanish half a second
    // later.
    tf::Action* warning = tf::Sequence::create(
        tf::CallFunc::create(note), tf::DelayTime::create(0.5f), tf::CallFunc::create(note),
        tf::DelayTime::create(1.f), tf::CallFunc::create(note), tf::DelayTime::create(1.5f),
        tf::CallFunc::create([this] { m_shield->setVisible(false); }));
    warning->setTag(kWarningAction);
    runAction(warning);
}
