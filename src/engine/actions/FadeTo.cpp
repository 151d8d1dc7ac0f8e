/*
 * Blends opacity linearly between the value read at the start and a fixed end value. FadeIn and
 * FadeOut reuse it and pass only their end value to initWithDuration.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace tf {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    m_to = opacity;
    return ActionInterval::initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(m_duration, m_to);
}

// The opacity to return to is unknown until the action starts.
FadeTo* FadeTo::reverse() const {
    log("FadeTo has no reverse");
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!m_target) return;
    const float value = m_from + (static_cast<float>(m_to) - m_from) * t;
    // Rounds to nearest: 0 to 255 at t = 0.5 is 127.5, set as 128.
    m_target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

}  // namespace tf
