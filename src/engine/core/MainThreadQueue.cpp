#include "engine/core/MainThreadQueue.h"

namespace tf {

void MainThreadQueue::push(std::function<void()> step) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_steps.push_back(std::move(step));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> steps;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        steps.swap(m_steps);
    }
    // Run outside the lock: a step may queue another one.
    for (auto& step : steps) {
        if (step) step();
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_steps.empty();
}

}  // namespace tf
