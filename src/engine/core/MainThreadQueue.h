#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace tf {

class MainThreadPromise;

// One-shot steps handed to the main thread from any thread; the Director runs them at the
// start of each frame. A step can also be promised before the work that makes it starts
// (MainThreadPromise): a frame that must not go on without it can then wait for it.
class MainThreadQueue {
  public:
    void push(std::function<void()> step);
    // Runs the steps queued so far, in order; steps queued while running wait for the next
    // call. `frame` is the number of frames drawn so far. With `awaitPromised`, every step
    // promised while fewer frames were drawn is waited for first, and a promised step runs only
    // once more frames have been drawn than when it was promised, however early its work ends:
    // the frame it runs in does not depend on how fast the machine is. Without it a promised
    // step runs in the first call after its work ended.
    void drain(uint64_t frame, bool awaitPromised);
    bool empty() const;

  private:
    friend class MainThreadPromise;

    struct Step {
        std::function<void()> run;
        // Runs once more frames than this have been drawn (0 for steps nobody waits for, as
        // they are run by the first drain anyway).
        uint64_t after = 0;
        bool promised = false;
    };

    void promise(uint64_t frame);
    void fulfil(uint64_t frame, std::function<void()> step);
    void withdraw(uint64_t frame);
    // One outstanding promise of that frame is settled. Called with the lock held.
    void forget(uint64_t frame);
    // Whether a promise made while `frame` frames were drawn is still outstanding for a drain
    // after `drawn` frames.
    bool awaiting(uint64_t drawn) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_fulfilled;
    std::vector<Step> m_steps;
    // Outstanding promises by the frame count they were made at, oldest first.
    std::vector<uint64_t> m_promised;
};

}  // namespace tf
