#include "engine/actions/RepeatForever.h"

#include <cmath>

#include "engine/core/Log.h"

namespace tf {

namespace {
constexpr int kMaxCatchUpCycles = 64;
}  // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever::create() without an action");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->m_inner = action;
    repeat->autorelease();
    return repeat;
}

RepeatForever* RepeatForever::clone() const {
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_target) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    m_inner->step(dt);
    for (int cycle = 0; m_target && m_inner->isDone(); ++cycle) {
        double over = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // An instant inner action runs once a frame, not endlessly.
        const double duration = m_inner->getDuration();
        if (duration <= 0.0 || over <= ActionInterval::kTimeEpsilon) return;
        // A huge step (a long stall) skips the whole cycles beyond a few and keeps the phase,
        // so a frame ends in bounded time whatever its length.
        if (cycle == kMaxCatchUpCycles) over = std::fmod(over, duration);
        m_inner->step(static_cast<float>(over));
    }
}

}  // namespace tf
