/*
 * Makes autoreleased touches whose start, previous and current places are all equal, so the delta
 * is zero until the first move.
 */
#include "engine/events/Touch.h"

namespace tf {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->m_id = id;
    touch->m_start = touch->m_previous = touch->m_location = location;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    m_previous = m_location;
    m_location = location;
}

}  // namespace tf
