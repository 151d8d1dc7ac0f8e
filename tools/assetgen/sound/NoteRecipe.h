#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class FluidRenderer;

// How a tap's note sounds, from one line of settings such as
//   program=0 velocity=100 hold=0.9 length=1.3 fade=0.12 peak=0.8 kbps=96
// The generator renders every shipped note with it, and a song imported later renders the notes
// it adds with the same line (the generator ships it as kShippedFile), so both sound alike.
struct NoteRecipe {
    static constexpr const char* kShippedFile = "config/pianoNotes.txt";

    int program = 0;  // General MIDI instrument
    int velocity = 100;
    double hold = 0.9;    // seconds the keys stay down
    double length = 1.3;  // seconds of sound, the last `fade` of them fading out
    double fade = 0.08;
    double peak = 0.8;  // the loudest sample after normalising
    int kbps = 96;

    // False with a message naming the bad or unknown setting.
    static bool parse(const std::string& line, NoteRecipe& recipe, std::string& error);

    // The keys (MIDI numbers) struck together, as mono samples at FluidRenderer::kSampleRate.
    std::vector<float> render(FluidRenderer& renderer, const std::vector<int>& keys) const;
    // The same, encoded as the note file the game plays.
    std::vector<uint8_t> encode(FluidRenderer& renderer, const std::vector<int>& keys) const;
    // That file's name: "music/" + the note names of the keys (low to high) + ".mp3".
    static std::string fileOf(const std::vector<int>& keys);
};

}  // namespace assetgen
