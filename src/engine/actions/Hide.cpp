/*
 * Hides the target in its single update, whatever the progress value; Show is its reverse, so the
 * two include each other's headers.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace tf {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (m_target) m_target->setVisible(false);
}

}  // namespace tf
