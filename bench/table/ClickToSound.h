#pragma once

#include <string>
#include <vector>

class NoteSamples;
class XClicker;

// The delay a player hears between a click on a black tile and its note, measured end to end on
// the real program: its window on a virtual X display (Xvfb), real XTest clicks on the tile each
// `dump` shows, and SDL's disk audio driver writing the mixer's output into a named pipe that
// this process reads as it comes. Each note the game logged is found in that output to the
// sample, so every stage of the path is known: the click reaching the game, the game starting
// the note, the mixer taking it into its next buffer, the note's own silent start.
class ClickToSound {
  public:
    struct Setup {
        std::string tilefall;
        std::string resources;
        // Data folders, the pipes and the children's standard error go in here.
        std::string scratch;
        // Frames per buffer of the game's mixer: the disk driver writes one buffer at a time.
        int bufferFrames = 0;
    };
    // Milliseconds of one click's way to the ear.
    struct Tap {
        double clickToStart = 0;    // the click until the game started the note
        double startToMixed = 0;    // until the mixer wrote the buffer the note begins in
        double leadSilence = 0;     // the note's start until it is above -40 dBFS
        double clickToAudible = 0;  // the whole way
    };
    struct Result {
        // Empty when the measure worked; else what went wrong.
        std::string problem;
        std::vector<Tap> taps;
        int clicks = 0;
        // Clicks on a rest of the song: a note file of silence, nothing to hear.
        int rests = 0;
        // Clicks with no note logged, or whose note could not be found in the output.
        int unanswered = 0;
        int races = 0;
        double seconds = 0;
        // The mixer's buffers in the output, and the times they came later than the driver's
        // pace by more than a buffer's length: held up in the mixer (what a sound card would
        // have played as a gap), or only on their way to this reader.
        size_t buffers = 0;
        int lateBuffers = 0;
        int readLate = 0;
        double bufferPeriodMs = 0;
    };

    // Frames of the `wait` each click falls in.
    static constexpr int kWaitFrames = 18;

    explicit ClickToSound(Setup setup) : m_setup(std::move(setup)) {}

    // Plays classic 150 races, clicking the next black tile at a random moment between two
    // frames, until at least `clicks` clicks were made and `seconds` have passed.
    Result measure(int clicks, double seconds) const;

  private:
    void clickRaces(const std::string& display, XClicker& clicker, int clicks, double seconds,
                    NoteSamples& library, Result& result) const;

    Setup m_setup;
};
