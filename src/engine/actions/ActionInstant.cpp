/*
 * Runs an action's whole effect in one step: step() marks it done and calls update(1).
 */
#include "engine/actions/ActionInstant.h"

#include "engine/core/Log.h"

namespace tf {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared at each start, so the same action can be run again.
    m_done = false;
}

void ActionInstant::step(float) {
    m_done = true;
    update(1.f);
}

ActionInstant* ActionInstant::reverse() const {
    log("this action has no reverse");
    return nullptr;
}

}  // namespace tf
