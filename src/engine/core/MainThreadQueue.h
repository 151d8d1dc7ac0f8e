#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace tf {

// One-shot steps handed to the main thread from any thread; the Director runs them at the
// start of each frame.
class MainThreadQueue {
  public:
    void push(std::function<void()> step);
    // Runs the steps queued so far, in order; steps queued while running wait for the next call.
    void drain();
    bool empty() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_steps;
};

}  // namespace tf
