#pragma once

#include <string>
#include <vector>

namespace tf::app {

// One note of a standard MIDI file, its times in seconds from the start (tempo changes applied).
struct ScoreNote {
    int track = 1;    // numbered from 1, as the file orders them
    int channel = 0;  // 0 to 15; 9 is the drum channel
    int key = 60;
    int velocity = 100;
    double start = 0;
    double end = 0;
};

// What a standard MIDI file holds for the import: its notes in order of their start, and the
// title written in its first track, if any.
struct MidiScore {
    std::string title;
    int tracks = 0;
    std::vector<ScoreNote> notes;
};

}  // namespace tf::app
