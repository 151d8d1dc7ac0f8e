/*
 * Detaches the target from its parent as a single instant step. reverse() gives another removal,
 * because the action keeps no record of the old parent.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/scene/Node.h"

namespace tf {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->m_cleanup = cleanup;
    action->autorelease();
    return action;
}

RemoveSelf* RemoveSelf::clone() const {
    return create(m_cleanup);
}
RemoveSelf* RemoveSelf::reverse() const {
    return clone();
}

void RemoveSelf::update(float) {
    if (m_target) m_target->removeFromParentAndCleanup(m_cleanup);
}

}  // namespace tf
