/*
 * Gives actions their default behaviour: step() and update() do nothing and isDone() is true, so
 * an action that overrides none of them ends after its first step.
 */
#include "engine/actions/Action.h"

#include "engine/core/Log.h"

namespace tf {

Action* Action::reverse() const {
    log("this action has no reverse");
    return nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() {
    m_target = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

}  // namespace tf
