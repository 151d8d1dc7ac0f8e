#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/songs/MidiScore.h"

namespace tf::app {

// Reads a standard MIDI file (format 0 or 1) with libsmf: note-ons and note-offs paired per
// track, channel and key (a note-on of velocity 0 ends a note), times through every tempo change.
class MidiReader {
  public:
    // Larger files are refused before they are parsed: no song needs them.
    static constexpr size_t kMaxFileBytes = 4u << 20;
    static constexpr size_t kMaxNotes = 200000;

    // False with a message a player can read when the bytes are not a MIDI file this game can
    // use (not MIDI, truncated, damaged, too large).
    static bool read(const std::vector<uint8_t>& bytes, MidiScore& score, std::string& error);
};

}  // namespace tf::app
