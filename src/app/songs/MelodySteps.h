#pragma once

#include <string>
#include <vector>

#include "app/songs/MidiScore.h"

namespace tf::app {

// One tap of an imported song: its key in the note dictionary ("12", "12_1") and the keys it
// sounds together, low to high (none: a rest).
struct SongStep {
    std::string key;
    std::vector<int> notes;
};

// Turns a MIDI score into the steps of a song. The melody is the highest voice of one track
// (the one with the most notes unless a track is named), drums left out: notes that start
// together are one chord step, a note that starts while a higher melody note still rings is
// accompaniment. A note that follows the one before faster than a player taps one by one
// becomes a sub-step of that step; a long silence becomes a rest step. The first step is the
// silent lead-in every song starts with.
class MelodySteps {
  public:
    // Steps are numbered up to 999, and so are the sub-steps of one step.
    static constexpr int kMaxStep = 999;
    static constexpr int kDrumChannel = 9;
    // Onsets this close are struck together.
    static constexpr double kChordWindow = 0.03;
    // A note that follows its predecessor sooner than this is a sub-step.
    static constexpr double kFastestTap = 0.15;
    // Silence at least this long between two notes is a rest step.
    static constexpr double kRestGap = 0.6;
    // A chord keeps its highest notes: more blur the tune.
    static constexpr size_t kMaxChordNotes = 4;

    // `track` 0 picks the track with the most notes. False with a message a player can read
    // when there is nothing to play or the song is longer than 999 steps.
    static bool make(const MidiScore& score, int track, std::vector<SongStep>& steps,
                     std::string& error);
};

}  // namespace tf::app
