// A MIDI file as a player may hand it over: read it and turn its melody into steps, or refuse
// it with a message. Nothing may crash, hang or abort on the way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/songs/MelodySteps.h"
#include "app/songs/MidiReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tf::app::MidiScore score;
    std::string error;
    if (!tf::app::MidiReader::read(std::vector<uint8_t>(data, data + size), score, error)) return 0;
    std::vector<tf::app::SongStep> steps;
    for (int track = 0; track <= 2; ++track) tf::app::MelodySteps::make(score, track, steps, error);
    return 0;
}
