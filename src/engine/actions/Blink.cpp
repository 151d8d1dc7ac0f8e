/*
 * Switches visibility from progress alone, keeping only the visibility saved by startWithTarget,
 * which both the end of the run and stop put back.
 */
#include "engine/actions/Blink.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace tf {

Blink* Blink::create(float duration, unsigned times) {
    auto* action = new Blink();
    action->initWithDuration(duration);
    // At least one blink, since update divides by this.
    action->m_times = std::max(1u, times);
    action->autorelease();
    return action;
}

Blink* Blink::clone() const {
    return create(m_duration, m_times);
}
Blink* Blink::reverse() const {
    return clone();
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!m_target) return;
    // Without this case t = 1 could fall at the start of a slice and leave the target hidden.
    if (t >= 1.f) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    // Each blink is a hidden first half and a shown second half.
    const float slice = 1.f / static_cast<float>(m_times);
    // With 2 blinks a slice is 0.5: t = 0.6 is 0.1 into the second, so hidden; t = 0.8 is 0.3 into
    // it, so shown.
    const float within = std::fmod(t, slice);
    m_target->setVisible(within >= slice * 0.5f);
}

}  // namespace tf
