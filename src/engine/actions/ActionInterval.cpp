/*
 * Turns frame times into progress: step() adds up the seconds and hands update() their share of
 * the duration. Starting resets the clock, so an action can run again.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace tf {

bool ActionInterval::initWithDuration(float seconds) {
    m_duration = std::max(0.f, seconds);
    return true;
}

bool ActionInterval::isDone() const {
    // Without m_started, an action of duration 0 would count as done before it ever ran.
    return m_started && m_elapsed + kTimeEpsilon >= m_duration;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0;
    m_started = true;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // Progress stays exactly 1 for a zero duration or once the end is reached. With a duration of
    // 1 and steps of 0.4, update() gets about 0.4, 0.8 and then 1, while m_elapsed ends near 1.2.
    float t = 1.f;
    if (m_duration > 0.f && m_elapsed + kTimeEpsilon < m_duration)
        t = static_cast<float>(std::max(0.0, m_elapsed / m_duration));
    update(t);
}

ActionInterval* ActionInterval::reverse() const {
    log("this action has no reverse");
    return nullptr;
}

}  // namespace tf
