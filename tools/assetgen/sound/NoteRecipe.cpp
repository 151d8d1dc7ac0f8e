/*
 * Turns one line of settings into the sound of a struck chord and its MP3 bytes. The parsed values
 * drive the render, whose samples are scaled and faded before they reach the encoder. Apart from
 * the renderer passed in, the settings are the only state.
 */
#include "NoteRecipe.h"

#include <algorithm>
#include <cmath>

#include "../data/KeyValues.h"
#include "../data/NoteName.h"
#include "../data/TextLines.h"
#include "FluidRenderer.h"
#include "Mp3Encoder.h"

namespace assetgen {

bool NoteRecipe::parse(const std::string& line, NoteRecipe& recipe, std::string& error) {
    KeyValues settings;
    if (!settings.parse(TextLines::words(line), error)) return false;
    // Starts from the struct's defaults, so a setting left out keeps its default, and `recipe` is
    // assigned only once all have passed.
    NoteRecipe parsed;
    parsed.program = settings.integer("program", parsed.program);
    parsed.velocity = settings.integer("velocity", parsed.velocity);
    parsed.hold = settings.number("hold", parsed.hold);
    parsed.length = settings.number("length", parsed.length);
    parsed.peak = settings.number("peak", parsed.peak);
    parsed.fade = settings.number("fade", parsed.fade);
    parsed.kbps = settings.integer("kbps", parsed.kbps);
    error = settings.problem();
    if (!error.empty()) return false;
    recipe = parsed;
    return true;
}

std::vector<float> NoteRecipe::render(FluidRenderer& renderer, const std::vector<int>& keys) const {
    std::vector<MidiNote> notes;
    for (int key : keys) {
        MidiNote note;
        note.key = key;
        note.length = hold;
        note.velocity = velocity;
        note.program = program;
        notes.push_back(note);
    }
    std::vector<float> samples = renderer.render(notes, length);
    // A silent render, as from an empty `keys`, leaves this at 0, and the division below is then
    // skipped.
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    const size_t fadeSamples = std::min(samples.size(), size_t(fade * FluidRenderer::kSampleRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        // Counts down to 1, so the fade ends just above zero: 0.08 seconds is 3528 samples, and
        // the last one is scaled by 1/3528.
        const size_t left = samples.size() - i;
        const float tail = left < fadeSamples ? float(left) / float(fadeSamples) : 1.0f;
        samples[i] = loudest > 0 ? float(samples[i] * peak / loudest) * tail : 0.0f;
    }
    return samples;
}

std::vector<uint8_t> NoteRecipe::encode(FluidRenderer& renderer,
                                        const std::vector<int>& keys) const {
    return Mp3Encoder::encode(render(renderer, keys), FluidRenderer::kSampleRate, kbps);
}

std::string NoteRecipe::fileOf(const std::vector<int>& keys) {
    return "music/" + NoteName::fileName(keys) + ".mp3";
}

}  // namespace assetgen
