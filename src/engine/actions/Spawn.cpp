/*
 * Runs a list of actions side by side on the same target. create() takes the longest duration as
 * its own, and update() converts progress to seconds and gives each action its own fraction.
 * m_finished marks the actions already stopped, so that neither update() nor stop() touches them
 * again.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Log.h"

namespace tf {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWith(new Spawn(), [&](Spawn* spawn) {
        float longest = 0.f;
        for (FiniteTimeAction* action : actions) {
            if (!action) break;
            spawn->m_actions.emplace_back(action);
            longest = std::max(longest, action->getDuration());
        }
        if (spawn->m_actions.empty()) {
            log("Spawn::create() without actions");
            return false;
        }
        spawn->m_finished.assign(spawn->m_actions.size(), false);
        spawn->initWithDuration(longest);
        return true;
    });
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : m_actions) copies.push_back(action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    // Played backwards, a shorter action ends with the longest one, so it waits first.
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : m_actions) {
        FiniteTimeAction* r = action->reverse();
        if (!r) return nullptr;
        // With actions of 1 and 3 seconds, the reversed short one waits 2 seconds and then plays,
        // so both end together.
        const float wait = m_duration - action->getDuration();
        reversed.push_back(wait > 0.f ? Sequence::create(DelayTime::create(wait), r, nullptr) : r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < m_actions.size(); ++i) {
        m_finished[i] = false;
        m_actions[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) m_actions[i]->stop();
        m_finished[i] = true;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // For actions of 1 and 4 seconds, t = 0.5 gives 2 seconds: the first ends, the second gets
    // 0.5.
    const double now = static_cast<double>(t) * m_duration;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_finished[i]) continue;
        FiniteTimeAction* action = m_actions[i];
        const double d = action->getDuration();
        // The test for no length also keeps the division below from dividing by zero.
        const bool ends = t >= 1.f || d <= 0.0 || now + kTimeEpsilon >= d;
        action->update(ends ? 1.f : static_cast<float>(now / d));
        // stop() has by then stopped the unfinished actions and marked them, so the loop must not
        // go on.
        if (!m_target) return;  // a callback stopped the spawn
        if (ends) {
            m_finished[i] = true;
            action->stop();
        }
    }
}

}  // namespace tf
