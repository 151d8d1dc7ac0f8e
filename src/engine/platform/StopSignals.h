#pragma once

namespace tf {

// SIGINT and SIGTERM end the run the way closing the window does: the loop stops after the
// current frame and the program shuts down, saving what it stores. The handler is ours rather
// than SDL's, so a run without a window (which polls no SDL events) hears them too. Standard
// input reads end from then on, so a script waiting for its next line ends at once.
class StopSignals {
  public:
    // Call before SDL starts.
    static void install();
    static bool received();
};

}  // namespace tf
