/*
 * Advances per-frame updates and timers for opaque targets. Unscheduling flags an entry as
 * cancelled, and update() walks both lists by index, calling what is neither cancelled nor paused.
 * While m_updating is set nothing is erased and new updates wait in m_pendingUpdates; the end of
 * update() merges those and lets compact() delete the flagged entries. m_useCount follows the live
 * entries, so code that cancels one must also lower the count.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {
// Float frame steps add up with rounding; a timer counts as due within this many seconds.
constexpr double kDueEpsilon = 1e-6;
// With an interval of 0.5 s, a step of 100 s runs 64 periods, then the 65th drops the remaining
// whole ones, instead of 200 runs in one frame.
constexpr int kMaxCatchUpRuns = 64;
}  // namespace

struct Scheduler::Timer {
    void* target;
    std::string key;
    Callback callback;
    double interval;
    double delay;
    unsigned repeat;
    // Counts finished runs; 0 also means that the delay, if there is one, is still to be waited
    // out.
    unsigned runs = 0;
    double elapsed = 0.0;
    bool cancelled = false;
};

struct Scheduler::UpdateEntry {
    void* target;
    int priority;
    // Breaks ties between equal priorities, which keeps them in order of scheduling even when they
    // join the list late.
    uint64_t sequence;
    Callback callback;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::countUse(void* target, int delta) {
    auto it = m_useCount.find(target);
    if (delta > 0) {
        if (it == m_useCount.end()) it = m_useCount.emplace(target, 0).first;
        it->second += static_cast<unsigned>(delta);
    } else if (it != m_useCount.end()) {
        // Capped at the current count, so the unsigned value cannot wrap below zero.
        it->second -= std::min(it->second, static_cast<unsigned>(-delta));
        if (it->second == 0) m_useCount.erase(it);
    }
}

void Scheduler::addUpdate(std::unique_ptr<UpdateEntry> entry) {
    auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), entry,
                                [](const auto& a, const auto& b) {
                                    return a->priority != b->priority ? a->priority < b->priority
                                                                      : a->sequence < b->sequence;
                                });
    m_updates.insert(pos, std::move(entry));
}

void Scheduler::scheduleUpdate(void* target, int priority, Callback callback) {
    // Drops the target's earlier update, live or pending, which keeps it to one per target.
    unscheduleUpdate(target);
    auto entry = std::make_unique<UpdateEntry>(
        UpdateEntry{target, priority, m_nextSequence++, std::move(callback)});
    countUse(target, 1);
    // The list is walked by index during an update; new entries join it afterwards.
    if (m_updating)
        m_pendingUpdates.push_back(std::move(entry));
    else
        addUpdate(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    auto drop = [&](std::vector<std::unique_ptr<UpdateEntry>>& list) {
        for (auto& e : list) {
            if (e->target == target && !e->cancelled) {
                e->cancelled = true;
                m_needsCompact = true;
                countUse(target, -1);
            }
        }
    };
    drop(m_updates);
    drop(m_pendingUpdates);
    if (!m_updating) compact();
}

bool Scheduler::isUpdateScheduled(void* target) const {
    auto live = [&](const auto& e) { return e->target == target && !e->cancelled; };
    return std::any_of(m_updates.begin(), m_updates.end(), live) ||
           std::any_of(m_pendingUpdates.begin(), m_pendingUpdates.end(), live);
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    unschedule(key, target);
    // Negative times become 0, and an interval of 0 makes update() treat this as a per-frame
    // timer.
    auto timer = std::make_unique<Timer>(Timer{
        target, key, std::move(callback), std::max(0.f, interval), std::max(0.f, delay), repeat});
    countUse(target, 1);
    m_timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto& t : m_timers) {
        if (t->target == target && !t->cancelled && t->key == key) {
            t->cancelled = true;
            m_needsCompact = true;
            countUse(target, -1);
        }
    }
    if (!m_updating) compact();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const auto& t) {
        return t->target == target && !t->cancelled && t->key == key;
    });
}

void Scheduler::unscheduleAllTimersForTarget(void* target) {
    // A target without live entries leaves here, without a walk through the timers.
    if (!m_useCount.count(target)) return;
    for (auto& t : m_timers) {
        if (t->target == target && !t->cancelled) {
            t->cancelled = true;
            m_needsCompact = true;
            countUse(target, -1);
        }
    }
    if (!m_updating) compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // Comes before the early return, since a target can be paused without having anything
    // scheduled. A stale entry would also pause a later object at the same address.
    m_paused.erase(target);
    if (!m_useCount.count(target)) return;
    unscheduleAllTimersForTarget(target);
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& t : m_timers) t->cancelled = true;
    for (auto& e : m_updates) e->cancelled = true;
    for (auto& e : m_pendingUpdates) e->cancelled = true;
    m_useCount.clear();
    m_paused.clear();
    m_needsCompact = true;
    if (!m_updating) compact();
}

void Scheduler::pauseTarget(void* target) {
    // Does not look for entries, so what the target schedules later is held back too.
    m_paused.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    m_paused.erase(target);
}

void Scheduler::compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    auto dead = [](const auto& p) { return p->cancelled; };
    std::erase_if(m_updates, dead);
    std::erase_if(m_pendingUpdates, dead);
    std::erase_if(m_timers, dead);
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * m_timeScale;
    m_updating = true;
    // Timers that the per-frame updates schedule start on the next frame, like those that
    // timers schedule.
    const size_t timerCount = m_timers.size();

    // Entries are reached by index and only flagged when unscheduled, so callbacks may
    // change the lists freely; what they add is not visited this frame.
    const size_t updateCount = m_updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry& e = *m_updates[i];
        if (e.cancelled || m_paused.count(e.target)) continue;
        e.callback(dt);
    }

    for (size_t i = 0; i < timerCount; ++i) {
        // The pointer outlasts a callback that adds timers: the vector may move its unique_ptrs,
        // but the Timer they own stays where it is.
        Timer* t = m_timers[i].get();
        if (t->cancelled || m_paused.count(t->target)) continue;
        t->elapsed += dt;
        // A timer with interval 0 and a delay takes the loop below for its first run, then comes
        // through here on later frames.
        if (t->interval <= 0.0 && (t->runs > 0 || t->delay <= 0.0)) {
            // Per-frame timer: once a frame with the frame's time.
            ++t->runs;
            t->callback(dt);
            // The callback may have unscheduled or replaced this timer, which already lowered the
            // count; lowering it again would take away the replacement's use.
            if (!t->cancelled && t->repeat != REPEAT_FOREVER && t->runs > t->repeat) {
                t->cancelled = true;
                m_needsCompact = true;
                countUse(t->target, -1);
            }
            continue;
        }
        // Left-over time carries into the next period, so fixed steps keep exact timing.
        for (int due = 0; !t->cancelled; ++due) {
            // The delay stands in for the first period. With delay 2 and interval 0.5, runs fall
            // due at 2, 2.5 and 3 seconds.
            const double period = (t->runs == 0 && t->delay > 0.0) ? t->delay : t->interval;
            if (t->elapsed + kDueEpsilon < period) break;
            // A huge step runs a few periods and drops the rest, keeping the phase, so a
            // frame ends in bounded time whatever its length.
            if (due == kMaxCatchUpRuns && t->interval > 0.0)
                t->elapsed = std::fmod(t->elapsed, period) + period;
            // A run admitted early by the epsilon would leave a tiny negative rest, so it is held
            // at 0.
            t->elapsed = std::max(0.0, t->elapsed - period);
            ++t->runs;
            // The repeat value excludes the first run: 0 runs once, 2 runs three times.
            const bool last = t->repeat != REPEAT_FOREVER && t->runs > t->repeat;
            if (last) {
                // Cancelled before the callback, so that the callback can schedule the same key
                // again and the new timer is left alone.
                t->cancelled = true;
                m_needsCompact = true;
                countUse(t->target, -1);
            }
            t->callback(static_cast<float>(period));
            // An interval of 0 would make the loop spin on a zero period, and a callback that
            // paused its target must stop the catch-up runs.
            if (last || t->interval <= 0.0 || m_paused.count(t->target)) break;
        }
    }

    m_updating = false;
    // Sorted in after both walks, so these updates get their first call in the next frame.
    for (auto& e : m_pendingUpdates) {
        if (!e->cancelled) addUpdate(std::move(e));
    }
    m_pendingUpdates.clear();
    compact();
}

}  // namespace tf
