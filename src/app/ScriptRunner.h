#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "app/ScriptCommand.h"
#include "app/ScriptReader.h"

namespace tf {
class Application;
}

namespace tf::app {

// Plays script commands against the running program, one command per frame boundary:
// `tap` presses on one frame and lifts on the next, `down`/`move`/`up`/`key` inject and run
// one frame, `wait N` runs N frames, `shot` and `dump` look without running a frame. Before the
// first command one frame runs, so there is a scene to look at.
class ScriptRunner {
  public:
    // Exit status of a run.
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;   // a shot or dump file could not be written
    static constexpr int kBadLine = 2;  // a line that is not a command

    // `dumpOutput` receives the JSON lines of `dump` without a file; nothing else is written
    // to it. `frameLimit` ends the run after that many frames.
    ScriptRunner(Application& application, std::ostream& dumpOutput,
                 std::optional<uint64_t> frameLimit);

    // A whole script checked beforehand (a file).
    int run(const std::vector<ScriptCommand>& commands);
    // Commands as they arrive (standard input).
    int run(ScriptReader& reader);

  private:
    enum class Outcome { Continue, Stop, Failed };

    Outcome execute(const ScriptCommand& command);
    // False once the run is over: the frame limit is reached or the program ended.
    bool frame();
    bool frames(int count);
    bool isOver() const;

    Application& m_application;
    std::ostream& m_dumpOutput;
    std::optional<uint64_t> m_frameLimit;
    uint64_t m_framesRun = 0;
};

}  // namespace tf::app
