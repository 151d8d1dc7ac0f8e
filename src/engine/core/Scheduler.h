#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tf {

// Runs per-frame updates and timers. Targets are opaque pointers (nodes, managers); a target
// that is paused keeps its timers but they neither fire nor accumulate time.
//
// Each frame runs the per-frame updates in priority order (lower first, equal priorities in
// order of scheduling), then the timers in order of scheduling. Callbacks may schedule and
// unschedule anything, themselves included: what is unscheduled never runs again, and what is
// scheduled during an update starts counting on the next frame.
class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    // `repeat` value for timers that never stop.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;
    // Priority of the engine's own updates (actions), which run before any game update.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances everything by `dt` × the time scale.
    void update(float dt);

    // Multiplies every dt the scheduler hands out (and so every action and timer).
    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // One per-frame update per target; scheduling it again replaces the callback and priority.
    void scheduleUpdate(void* target, int priority, Callback callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // Fires every `interval` seconds (0: every frame), the first time after `delay` when it is
    // positive, else after one interval; `repeat` counts the runs after the first. Scheduling
    // a key the target already uses replaces that timer. The callback receives the time the
    // run stands for (the interval, or the frame's dt for per-frame timers).
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(Callback callback, void* target, float interval, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.f, key);
    }
    void scheduleOnce(Callback callback, void* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0.f, 0, delay, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    // Timers only; the per-frame update of the target stays.
    void unscheduleAllTimersForTarget(void* target);
    // Timers, the per-frame update and the paused state of the target.
    void unscheduleAllForTarget(void* target);
    // Everything, the engine's own updates included.
    void unscheduleAll();

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const { return m_paused.count(target) != 0; }

  private:
    struct Timer;
    struct UpdateEntry;

    void addUpdate(std::unique_ptr<UpdateEntry> entry);
    void compact();
    void countUse(void* target, int delta);

    std::vector<std::unique_ptr<UpdateEntry>> m_updates;  // sorted by priority, then arrival
    std::vector<std::unique_ptr<UpdateEntry>> m_pendingUpdates;
    std::vector<std::unique_ptr<Timer>> m_timers;  // in order of scheduling
    std::unordered_set<void*> m_paused;
    // Live timers and updates per target, so that forgetting a target without any is cheap.
    std::unordered_map<void*, unsigned> m_useCount;
    float m_timeScale = 1.f;
    bool m_updating = false;
    bool m_needsCompact = false;
    uint64_t m_nextSequence = 0;
};

}  // namespace tf
