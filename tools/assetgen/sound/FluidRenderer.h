#pragma once

#include <string>
#include <vector>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace assetgen {

// A note for the General MIDI synthesiser: times in seconds from the start of the render.
struct MidiNote {
    double start = 0;
    double length = 0;
    int key = 60;
    int velocity = 100;
    int program = 0;    // General MIDI instrument, 0 = acoustic grand piano
    bool drum = false;  // the percussion channel: `key` picks the drum
};

// Renders notes offline with fluidsynth from a General MIDI sound font. Reverb and chorus stay
// off and every render starts from silence, so a sound depends only on its own notes.
class FluidRenderer {
  public:
    static constexpr int kSampleRate = 44100;

    FluidRenderer();
    ~FluidRenderer();
    FluidRenderer(const FluidRenderer&) = delete;
    FluidRenderer& operator=(const FluidRenderer&) = delete;

    // Loads the sound font: $ASSETGEN_SOUNDFONT, else Debian's fluid-soundfont-gm.
    bool load(std::string& error);
    // The sound font in use, and its size and time stamp: what a cached render depends on.
    const std::string& fontIdentity() const { return m_fontIdentity; }
    // Mono samples in -1..1, `seconds` long.
    std::vector<float> render(const std::vector<MidiNote>& notes, double seconds);

  private:
    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    int m_fontId = -1;
    // Since the synth was made: where it stands in its blocks.
    long m_framesWritten = 0;
    std::string m_fontIdentity;
};

}  // namespace assetgen
