/*
 * Collects steps from other threads under one mutex and runs them in drain(). Promises are kept as
 * frame counts in m_promised until fulfil() or withdraw() removes them and wakes a waiting
 * drain().
 */
#include "engine/core/MainThreadQueue.h"

#include <algorithm>

namespace tf {

void MainThreadQueue::push(std::function<void()> step) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_steps.push_back({std::move(step), 0, false});
}

void MainThreadQueue::promise(uint64_t frame) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_promised.push_back(frame);
}

void MainThreadQueue::fulfil(uint64_t frame, std::function<void()> step) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The step is queued under the same lock that drops the promise, so a drain() that stops
        // waiting finds it in m_steps.
        m_steps.push_back({std::move(step), frame, true});
        forget(frame);
    }
    m_fulfilled.notify_all();
}

void MainThreadQueue::withdraw(uint64_t frame) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        forget(frame);
    }
    m_fulfilled.notify_all();
}

void MainThreadQueue::forget(uint64_t frame) {
    // Several promises may share a frame count; one entry goes per call.
    const auto found = std::find(m_promised.begin(), m_promised.end(), frame);
    if (found != m_promised.end()) m_promised.erase(found);
}

bool MainThreadQueue::awaiting(uint64_t drawn) const {
    // Checking the front is enough because the oldest promise comes first. One made at frame 5
    // does not hold up drain(5), but drain(6) waits for it.
    return !m_promised.empty() && m_promised.front() < drawn;
}

void MainThreadQueue::drain(uint64_t frame, bool awaitPromised) {
    std::vector<Step> steps;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (awaitPromised) {
            m_fulfilled.wait(lock, [&] { return !awaiting(frame); });
            // Promised steps that came early stay for the frame they are due in.
            auto due = std::stable_partition(m_steps.begin(), m_steps.end(), [&](const Step& s) {
                return !s.promised || s.after < frame;
            });
            steps.assign(std::make_move_iterator(m_steps.begin()), std::make_move_iterator(due));
            m_steps.erase(m_steps.begin(), due);
        } else {
            steps.swap(m_steps);
        }
    }
    // Run outside the lock: a step may queue another one.
    for (Step& step : steps) {
        if (step.run) step.run();
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_steps.empty();
}

}  // namespace tf
