#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace tf {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->m_end = degrees;
    action->autorelease();
    return action;
}

RotateTo* RotateTo::clone() const {
    return create(m_duration, m_end);
}

RotateTo* RotateTo::reverse() const {
    log("RotateTo has no reverse");
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns already made do not count, so the action ends on the angle it names.
    m_start = std::fmod(target->getRotation(), 360.f);
    float diff = std::fmod(m_end - m_start, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    m_diff = diff;
}

void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_diff * t);
}

}  // namespace tf
