/*
 * Puts the square on either side of the line and animates its leap. The side is measured from
 * m_prePosition, which has to be set before setLeft. A leap runs two actions at once, one moving
 * and one turning, and counts as a jump until the move ends.
 */
#include "game/climbing/Hero1.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"

namespace {

// How far a leap goes from the line, as a share of the window's width.
constexpr float kLeap = 0.32f;

}  // namespace

Hero1* Hero1::create(const tf::Size& size, const tf::Color3B& colour) {
    return tf::createWith(new Hero1(), [&](Hero1* hero) { return hero->initBlock(size, colour); });
}

void Hero1::setLeft(bool left) {
    m_isLeft = left;
    setAnchorPoint({0.5f, 0.5f});
    // The anchor is the middle here, so half the width plus one point clears the line: a square 30
    // wide stands 16 away.
    const float offset = getContentSize().width / 2.f + 1.f;
    setPositionX(m_prePosition.x + (left ? -offset : offset));
}

void Hero1::jump(float duration, bool left) {
    m_isJumping = true;
    const float s = left ? 1.f : -1.f;
    const float away = kLeap * tf::Director::getInstance()->getWinSize().width * s;
    runAction(tf::Sequence::create(
        tf::EaseOut::create(tf::MoveBy::create(duration / 2.f, {-away, 0.f}), 2.f),
        tf::EaseIn::create(tf::MoveBy::create(duration / 2.f, {away, 0.f}), 2.f),
        tf::CallFunc::create([this] {
            m_isJumping = false;
            // Both sequences last `duration`, so the spin may not have finished yet; stopping it
            // and clearing the angle leaves the square upright.
            stopAllActions();
            setRotation(0.f);
        }),
        nullptr));
    // Clockwise on the left, counter-clockwise on the right.
    runAction(tf::Sequence::create(tf::DelayTime::create(0.15f * duration),
                                   tf::RotateBy::create(0.7f * duration, 360.f * s),
                                   tf::DelayTime::create(0.15f * duration), nullptr));
}
