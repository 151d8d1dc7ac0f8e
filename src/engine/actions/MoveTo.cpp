/*
 * Reduces a move to a fixed position to a MoveBy whose delta is known only at the start.
 */
#include "engine/actions/MoveTo.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace tf {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, Vec2::ZERO);
    action->m_end = position;
    action->autorelease();
    return action;
}

MoveTo* MoveTo::clone() const {
    return create(m_duration, m_end);
}

MoveTo* MoveTo::reverse() const {
    log("MoveTo has no reverse");
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Outside moves during the run still shift the path, and with it the final position.
    m_delta = m_end - target->getPosition();
}

}  // namespace tf
