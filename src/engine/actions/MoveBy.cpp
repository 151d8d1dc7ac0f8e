/*
 * Moves a node along a line whose start shifts with outside changes. startWithTarget must run
 * before update, which compares the node with the position it set last; MoveTo reuses both.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace tf {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    m_delta = delta;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return create(m_duration, m_delta);
}
MoveBy* MoveBy::reverse() const {
    return create(m_duration, -m_delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!m_target) return;
    // Whatever moved the node since the last step (another move, game code) is kept.
    m_start += m_target->getPosition() - m_previous;
    // With delta 100 from 0, the node is at 50 at t = 0.5; if other code puts it at 60, the start
    // becomes 10 and the end 110.
    const Vec2 next = m_start + m_delta * t;
    m_target->setPosition(next);
    m_previous = next;
}

}  // namespace tf
