/*
 * Plays one inner action several times by splitting its own progress into equal runs. create()
 * sets the total length to the inner duration times the count, and update() starts, advances and
 * stops the inner action, finishing several runs in one call after a long frame. With a count of 0
 * the inner action is never started.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace tf {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat::create() without an action");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->m_inner = action;
    repeat->m_times = times;
    repeat->initWithDuration(action->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat* Repeat::clone() const {
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerRunning = false;
}

void Repeat::stop() {
    if (m_innerRunning) m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    const double d = m_inner->getDuration();
    // With 3 runs and t = 0.5 this is 1.5: the first run is completed and the second gets 0.5.
    const double runs = t >= 1.f ? m_times : static_cast<double>(t) * m_times;
    const double epsilon = d > 0.0 ? kTimeEpsilon / d : 0.0;
    while (m_completed < m_times) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
        }
        if (t >= 1.f || runs + epsilon >= m_completed + 1.0) {
            m_inner->update(1.f);
            // stop() has already stopped the inner action by then, so a second stop and the count
            // are skipped.
            if (!m_target) return;  // a callback stopped the repeat
            m_inner->stop();
            m_innerRunning = false;
            ++m_completed;
            continue;
        }
        m_inner->update(static_cast<float>(std::clamp(runs - m_completed, 0.0, 1.0)));
        return;
    }
}

}  // namespace tf
