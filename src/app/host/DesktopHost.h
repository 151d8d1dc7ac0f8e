#pragma once

#include <string>

namespace tf::app {

// The host application of the desktop build: registers, under the host's class and method
// names, what a phone's host would do. Analytics events go to "events.log" in the data folder
// (one line each), notes play through the audio engine, links open in the desktop's handler,
// and full-screen ads exist only when simulated. With the environment variable TILEFALL_DEBUG set
// to anything but "" or "0", every note played is logged as "note music/C4.mp3 at 1234.567890":
// the seconds of the system's monotonic clock right after the note started.
class DesktopHost {
  public:
    // With `simulateAds`, an ad is always ready and showing one puts a panel over the game
    // that closes itself after three seconds or on a tap.
    static void install(const std::string& dataDir, bool simulateAds);
    // Waits for a song import still running beside the game: its end is reported to the
    // Director, which must still be there.
    static void finishSongImport();

    static constexpr const char* kRatePage = "https://tilefall.example.org/rate";
    static constexpr const char* kFeedbackMail = "mailto:feedback@tilefall.example.org";
    static constexpr const char* kStorePage = "https://tilefall.example.org/store/";
    static constexpr const char* kDebugVariable = "TILEFALL_DEBUG";
    static constexpr const char* kPanelName = "desktopFullAd";
    static constexpr int kPanelOrder = 20000;
};

}  // namespace tf::app
