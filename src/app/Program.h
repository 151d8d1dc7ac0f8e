#pragma once

#include <vector>

#include "app/Options.h"
#include "app/ScriptCommand.h"

namespace tf {
class Application;
}

namespace tf::app {

// One run of tilefall: data and resource folders, seed, clock, the window or the headless
// view, the game's launch, then the real-time loop or a script. run() gives the exit status:
// 0 when the game, a script, `quit`, --frames, SIGINT or SIGTERM ended it; 1 when it could not
// run (no display, no data folder, the game already running on that folder, a failed shot); 2
// for a bad script line, a --start naming no playable mode or a MIDI file that is no song.
class Program {
  public:
    explicit Program(const Options& options) : m_options(options) {}

    int run(Application& application);

  private:
    int runLaunched(Application& application);
    // --import-song: 0 when the song is in the player's list, 2 for a file that cannot be a
    // song, 1 when it cannot be written.
    int importSong(const std::string& dataDir, const std::string& assets) const;

    Options m_options;
    std::vector<ScriptCommand> m_commands;
};

}  // namespace tf::app
