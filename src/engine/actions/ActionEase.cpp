/*
 * Drives an inner action through a reshaped time curve. The outer action keeps the time, using the
 * inner one's duration, and passes progress on through update(); the inner step() is never called,
 * so its own elapsed time stays at 0.
 */
#include "engine/actions/ActionEase.h"

#include "engine/core/Log.h"

namespace tf {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("easing without an action");
        return false;
    }
    // The other methods use m_inner unchecked, so an action whose init failed must not be started.
    m_inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Has to come before the base stop(), which clears m_target; the test keeps the inner action
    // from being stopped when this one isn't running.
    if (m_target) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    m_inner->update(easeTime(t));
}

}  // namespace tf
