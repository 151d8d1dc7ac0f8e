#pragma once

#include <string>
#include <vector>

#include "../data/KeyValues.h"

namespace assetgen {

class FluidRenderer;

struct EffectLayer {
    std::string kind;  // silence, tone, noise, voice or midi
    KeyValues settings;
};

// One sound effect: its output file, options for the whole sound and the layers mixed into it.
struct EffectSpec {
    std::string output;
    KeyValues options;
    std::vector<EffectLayer> layers;
};

// Builds effects from one-line recipes (assets/sounds/effects.txt):
//
//   music/beep.mp3  peak=0.8 | tone wave=square freq=1000 dur=0.12 repeat=3 gap=0.25
//
// Layers are simple synthesis (tones with glides and envelopes, filtered noise, a formant voice)
// or General MIDI notes through the sound font; each starts at its `delay` and is scaled by its
// `gain`, and the mix is normalised to `peak`. With `loop=S` the sound is S seconds long and
// what rings on past its end is folded back onto its start, so it loops without a seam.
class EffectSynth {
  public:
    explicit EffectSynth(FluidRenderer& midi) : m_midi(midi) {}

    static bool parse(const std::string& line, EffectSpec& spec, std::string& error);
    // Mono samples at FluidRenderer::kSampleRate; false with a message for a bad recipe.
    bool render(EffectSpec& spec, std::vector<float>& samples, std::string& error);

  private:
    bool renderLayer(EffectLayer& layer, std::vector<float>& out, std::string& error);

    FluidRenderer& m_midi;
};

}  // namespace assetgen
