#include "PianoNotes.h"

#include <algorithm>
#include <cmath>

#include "../data/KeyValues.h"
#include "../data/NoteName.h"
#include "../data/TextLines.h"
#include "Mp3Encoder.h"

namespace assetgen {

namespace {

// Seconds rendered beyond the note's length, of which its silent start is cut.
constexpr double kLeadIn = 0.01;
// Below this share of the note's peak (-50 dB, out of hearing under the note) its start
// counts as silence.
constexpr float kSilent = 0.00316f;

}  // namespace

bool PianoNotes::parse(const std::string& settingsLine, std::string& error) {
    KeyValues values;
    if (!values.parse(TextLines::words(settingsLine), error)) return false;
    m_program = values.integer("program", 0);
    m_velocity = values.integer("velocity", 100);
    m_hold = values.number("hold", 0.9);
    m_length = values.number("length", 1.3);
    m_peak = values.number("peak", 0.8);
    m_fade = values.number("fade", 0.08);
    m_kbps = values.integer("kbps", 96);
    error = values.problem();
    if (!error.empty()) return false;
    m_settings = settingsLine;
    return true;
}

std::string PianoNotes::fileName(const std::vector<int>& chord) {
    return "music/" + NoteName::fileName(chord) + ".mp3";
}

std::vector<float> PianoNotes::render(FluidRenderer& renderer,
                                      const std::vector<int>& chord) const {
    std::vector<MidiNote> notes;
    for (int key : chord) {
        MidiNote note;
        note.key = key;
        note.length = m_hold;
        note.velocity = m_velocity;
        note.program = m_program;
        notes.push_back(note);
    }
    // Rendered a little longer: the sound font's samples open with a few milliseconds of
    // near silence before the hammer is heard, which a tap must not wait through.
    std::vector<float> samples = renderer.render(notes, m_length + kLeadIn);
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    const size_t total = size_t(std::lround(m_length * FluidRenderer::kSampleRate));
    size_t lead = 0;
    while (lead + total < samples.size() && std::abs(samples[lead]) < kSilent * loudest) ++lead;
    samples.erase(samples.begin(), samples.begin() + long(lead));
    samples.resize(total);
    const size_t fadeSamples = std::min(total, size_t(m_fade * FluidRenderer::kSampleRate));
    for (size_t i = 0; i < samples.size(); ++i) {
        const size_t left = samples.size() - i;
        const float tail = left < fadeSamples ? float(left) / float(fadeSamples) : 1.0f;
        samples[i] = loudest > 0 ? float(samples[i] * m_peak / loudest) * tail : 0.0f;
    }
    return samples;
}

std::vector<uint8_t> PianoNotes::encode(const std::vector<float>& samples) const {
    return Mp3Encoder::encode(samples, FluidRenderer::kSampleRate, m_kbps);
}

}  // namespace assetgen
