#pragma once

#include <functional>
#include <string>

namespace tf {
class Scene;
}

// What the result screen asks of the modes: each mode's title picture, the pictures of its
// sub-modes, and a way to start a mode again. The mode table, which sits above every game
// folder, answers: it installs itself when it is made, so the result screen, which every game
// builds on, needs nothing above it. Main thread only.
class CReplayDispatcher {
  public:
    struct SubModeLook {
        // -1 for a text that is none of the mode's sub-modes.
        int index = -1;
        std::string image;
    };

    // The one installed, or nullptr while there is none.
    static CReplayDispatcher* getInstance();
    static void install(CReplayDispatcher* dispatcher);

    // Mode numbers run from 0 to this minus one.
    virtual int modeCount() const = 0;
    // Empty for a mode without a row.
    virtual std::string resultTitle(int mode) const = 0;
    virtual SubModeLook subModeLook(int mode, const std::string& text) const = 0;
    // Gets ready what the scene of `mode` needs before it is made (its pictures decoded in the
    // background), then runs `ready` on the main thread: at once when all is ready already, or
    // at the start of a later frame. A later call replaces one whose `ready` has not run yet.
    virtual void prepare(int mode, std::function<void()> ready) = 0;
    // Makes the scene of sub-mode `sub` of `mode` (a sub-mode out of range draws one) now and
    // pushes it above the running scene at the start of the next frame, reporting its event
    // then: the frame that makes a game is not also the one that first shows it. `beforePush`,
    // when given, runs just before the push, in the same frame (the screen it replaces leaves
    // there), and calls the push off by answering false. The scene made, or nullptr when none
    // could be.
    virtual tf::Scene* start(int mode, int sub, std::function<bool()> beforePush = {}) = 0;

  protected:
    ~CReplayDispatcher() = default;
};
