/*
 * Plays a list of actions back to back on one timeline. create() stores the running total of
 * durations in m_ends, and update() turns its progress into a time and walks on from m_current,
 * starting, finishing and stopping each action that the time has passed. At most one action is
 * started and unfinished at a time, and stop() passes on to that one alone.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace tf {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWith(new Sequence(), [&](Sequence* sequence) {
        double total = 0.0;
        for (FiniteTimeAction* action : actions) {
            if (!action) break;
            sequence->m_actions.emplace_back(action);
            total += action->getDuration();
            sequence->m_ends.push_back(total);
        }
        if (sequence->m_actions.empty()) {
            log("Sequence::create() without actions");
            return false;
        }
        sequence->initWithDuration(static_cast<float>(total));
        return true;
    });
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : m_actions) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One action without a reverse makes the whole sequence irreversible.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop() {
    if (m_current < m_actions.size() && m_currentStarted) m_actions[m_current]->stop();
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // The last step takes the stored end itself, so rounding in t or m_duration cannot leave the
    // final action short. For actions of 1 and 2 seconds, t = 0.5 gives 1.5: the first is finished
    // and the second gets 0.25.
    const double now = t >= 1.f ? m_ends.back() : static_cast<double>(t) * m_duration;
    while (m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current];
        if (!m_currentStarted) {
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        const double start = m_current == 0 ? 0.0 : m_ends[m_current - 1];
        const double end = m_ends[m_current];
        if (t >= 1.f || now + kTimeEpsilon >= end) {
            // Finished within this step: the rest of the step belongs to the next action.
            action->update(1.f);
            if (!m_target) return;  // a callback stopped the sequence
            action->stop();
            ++m_current;
            m_currentStarted = false;
            continue;
        }
        // Never zero here: an action of no length ends where the previous one did, so the test
        // above has already finished it.
        const double length = end - start;
        action->update(static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0)));
        return;
    }
}

}  // namespace tf
