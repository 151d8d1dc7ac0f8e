#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tf::app {

// The command line of tilefall.
class Options {
  public:
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    // A game to start right above the menu: a mode number or name, and optionally its
    // sub-mode as the game names it ("25" rows of the classic race) or as an index.
    struct StartRequest {
        std::string mode;
        std::string sub;
    };

    bool headless = false;
    bool help = false;
    // Full-screen ads are simulated by a panel that closes itself.
    bool ads = false;
    std::optional<uint64_t> seed;
    // Seconds per frame; unset: the real clock (a window) or 1/60 (headless).
    std::optional<float> fixedDt;
    // A file name, "-" for standard input, or empty for no script.
    std::string script;
    std::optional<uint64_t> frames;
    // Empty: defaultDataDir().
    std::string dataDir;
    // Empty: the res folder beside the executable.
    std::string assets;
    std::string lang;
    std::optional<WindowSize> window;
    std::optional<StartRequest> start;
    // A MIDI file to import as a song instead of running the game, its title and its track
    // (0: the fullest one).
    std::string importSong;
    std::string songName;
    int songTrack = 0;

    // Parses the arguments after the program name. On a bad argument, returns nothing and
    // sets `error` to one line naming it.
    static std::optional<Options> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
    // $XDG_DATA_HOME/tilefall when that is an absolute path, else ~/.local/share/tilefall.
    static std::string defaultDataDir();
};

}  // namespace tf::app
