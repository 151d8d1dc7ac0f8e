#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tf {

class MainThreadQueue;

// A step promised to the main thread by work that runs elsewhere (a picture decoding on the
// loader thread). Made on the main thread when the work starts (Director::promiseMainThreadStep);
// the worker hands the step over with fulfil(). One dropped without a step withdraws the
// promise, so nobody waits for work that will never end. Moves, never copies.
class MainThreadPromise {
  public:
    MainThreadPromise() = default;
    MainThreadPromise(std::shared_ptr<MainThreadQueue> queue, uint64_t frame);
    MainThreadPromise(MainThreadPromise&& other) noexcept;
    MainThreadPromise& operator=(MainThreadPromise&& other) noexcept;
    MainThreadPromise(const MainThreadPromise&) = delete;
    MainThreadPromise& operator=(const MainThreadPromise&) = delete;
    ~MainThreadPromise();

    // Queues the promised step. Safe from any thread; a second call does nothing.
    void fulfil(std::function<void()> step);

  private:
    void withdraw();

    std::shared_ptr<MainThreadQueue> m_queue;
    uint64_t m_frame = 0;
};

}  // namespace tf
