/*
 * Moves the target to a fresh random offset from its starting position on each update, with the
 * reach growing as the action progresses. startWithTarget records that position, update measures
 * from it, and stop restores it.
 */
#include "game/lanes/CCShake.h"

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace {

// Uniform in [-strength, strength).
float offset(float strength) {
    // A draw of 0 gives -strength, 0.5 gives 0, and 0.75 gives half the strength.
    return (tf::Random::rand_0_1() * 2.f - 1.f) * strength;
}

}  // namespace

CCShake* CCShake::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

CCShake* CCShake::createWithStrength(float duration, float strengthX, float strengthY) {
    return tf::createWith(new CCShake(), [&](CCShake* shake) {
        return shake->initWithDuration(duration, strengthX, strengthY);
    });
}

bool CCShake::initWithDuration(float duration, float strengthX, float strengthY) {
    m_strengthX = strengthX;
    m_strengthY = strengthY;
    return ActionInterval::initWithDuration(duration);
}

CCShake* CCShake::clone() const {
    return createWithStrength(m_duration, m_strengthX, m_strengthY);
}

void CCShake::startWithTarget(tf::Node* target) {
    ActionInterval::startWithTarget(target);
    m_startPos = target->getPosition();
}

void CCShake::update(float t) {
    // Measured from the start and not from the current position, so offsets do not add up. At t
    // 0.5 a strength of 10 reaches at most 5.
    if (tf::Node* target = getTarget())
        target->setPosition(m_startPos +
                            tf::Vec2{offset(m_strengthX) * t, offset(m_strengthY) * t});
}

void CCShake::stop() {
    if (tf::Node* target = getTarget()) target->setPosition(m_startPos);
    ActionInterval::stop();
}
