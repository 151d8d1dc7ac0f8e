/*
 * Moves a node's two scale axes to fixed end values, each along its own straight line.
 * startWithTarget() must run before update(), as it reads the start scale and works out the deltas
 * that update() applies.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace tf {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    m_endX = scaleX;
    m_endY = scaleY;
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(m_duration, m_endX, m_endY);
}

ScaleTo* ScaleTo::reverse() const {
    log("ScaleTo has no reverse");
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    // From scale 1 to 3 the delta is 2, so t = 0.25 sets 1.5.
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(m_startX + m_deltaX * t, m_startY + m_deltaY * t);
}

}  // namespace tf
