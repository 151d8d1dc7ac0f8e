/*
 * Scales by a factor while reusing the fields and update() of ScaleTo, with m_endX/Y holding
 * factors instead of final scales.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace tf {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration, factorX, factorY);
    action->autorelease();
    return action;
}

ScaleBy* ScaleBy::clone() const {
    return create(m_duration, m_endX, m_endY);
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse, so it stays 0 instead of dividing by zero.
    return create(m_duration, m_endX != 0.f ? 1.f / m_endX : 0.f,
                  m_endY != 0.f ? 1.f / m_endY : 0.f);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call must come first: it reads the start scale, and its own deltas are replaced
    // below. Scale 2 with factor 3 gives a delta of 4 and ends on 6.
    ScaleTo::startWithTarget(target);
    // Here m_endX/Y are the factors.
    m_deltaX = m_startX * m_endX - m_startX;
    m_deltaY = m_startY * m_endY - m_startY;
}

}  // namespace tf
