/*
 * Turns a node by a relative angle, measured from its rotation when the action starts. Each
 * update() computes the rotation afresh from m_start, so rounding does not build up over the
 * frames.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace tf {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_angle = degrees;
    action->autorelease();
    return action;
}

RotateBy* RotateBy::clone() const {
    return create(m_duration, m_angle);
}
RotateBy* RotateBy::reverse() const {
    return create(m_duration, -m_angle);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_angle * t);
}

}  // namespace tf
