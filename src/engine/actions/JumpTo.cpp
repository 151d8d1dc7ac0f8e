/*
 * Turns a fixed end position into the delta that JumpBy's update works with.
 */
#include "engine/actions/JumpTo.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace tf {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    // The zero delta only holds the place until startWithTarget computes the real one.
    action->initWithDuration(duration, Vec2::ZERO, height, jumps);
    action->m_end = position;
    action->autorelease();
    return action;
}

JumpTo* JumpTo::clone() const {
    return create(m_duration, m_end, m_height, m_jumps);
}

JumpTo* JumpTo::reverse() const {
    log("JumpTo has no reverse");
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Computed at each start, so a clone or a rerun from elsewhere still aims at m_end.
    m_delta = m_end - target->getPosition();
}

}  // namespace tf
