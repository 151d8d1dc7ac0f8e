/*
 * Sets a stored position in one update, ignoring the progress value; the position is absolute, so
 * repeating it changes nothing.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace tf {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->m_position = position;
    action->autorelease();
    return action;
}

Place* Place::clone() const {
    return create(m_position);
}

void Place::update(float) {
    if (m_target) m_target->setPosition(m_position);
}

}  // namespace tf
