#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Piano note names as the song files write them ("C4", "F#5", "Bb3"; C4 is MIDI 60) and as the
// note files are named: sharps only, spelled with "s" so the name is safe in any path ("Fs5").
// A chord is its notes from low to high, joined ("C4E4G4").
class NoteName {
  public:
    // MIDI key of a note name, or -1 when the text is not a note between A0 and C8.
    static int parse(const std::string& text);
    static bool isPianoKey(int midiKey);
    static std::string fileName(int midiKey);
    static std::string fileName(const std::vector<int>& chord);
};

}  // namespace assetgen
