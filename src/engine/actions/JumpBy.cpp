/*
 * Adds a parabolic lift to a straight move. startWithTarget records the position, and each update
 * recomputes the place from the start, so steps do not accumulate; JumpTo reuses this with its own
 * delta.
 */
#include "engine/actions/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace tf {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

bool JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    m_delta = delta;
    m_height = height;
    m_jumps = std::max(1, jumps);
    return ActionInterval::initWithDuration(duration);
}

JumpBy* JumpBy::clone() const {
    return create(m_duration, m_delta, m_height, m_jumps);
}
JumpBy* JumpBy::reverse() const {
    // Only the travel is negated; the hops still go up.
    return create(m_duration, -m_delta, m_height, m_jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!m_target) return;
    // Each hop is a parabola reaching `height` halfway through it.
    float frac = t >= 1.f ? 0.f : std::fmod(t * static_cast<float>(m_jumps), 1.f);
    // The factor 4 makes the peak equal the height: with height 100, frac 0.5 lifts 100 and frac
    // 0.25 lifts 75.
    const float lift = 4.f * m_height * frac * (1.f - frac);
    // Shifts the start by whatever moved the node since the last step, so that move is kept.
    m_start += m_target->getPosition() - m_previous;
    const Vec2 next = m_start + Vec2{m_delta.x * t, m_delta.y * t + lift};
    m_target->setPosition(next);
    m_previous = next;
}

}  // namespace tf
