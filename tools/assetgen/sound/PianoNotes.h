#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FluidRenderer.h"

namespace assetgen {

// How a tap's note sounds, from one line of settings (assets/sounds/notes.txt), e.g.
//   program=0 velocity=100 hold=0.9 length=1.3 fade=0.12 peak=0.8 kbps=96
// A chord (MIDI keys struck together, one key for a single note) is held for `hold` seconds on
// the General MIDI instrument `program`, cut after `length` seconds with a soft fade of `fade`
// seconds, normalised to `peak` and stored as "music/NAME.mp3". Every note file of the game,
// from the hand-written songs or any other source, is made here.
class PianoNotes {
  public:
    // The settings line in the resources, where the import of a player's song finds it.
    static constexpr const char* kShippedSettings = "config/pianoNotes.txt";

    // False with a message naming the bad setting.
    bool parse(const std::string& settingsLine, std::string& error);

    // The settings as given: part of what a cached note file depends on.
    const std::string& settings() const { return m_settings; }
    double length() const { return m_length; }

    // The resource name of a chord's file, "music/C4E4G4.mp3".
    static std::string fileName(const std::vector<int>& chord);
    // Mono samples at FluidRenderer::kSampleRate, `length` seconds long.
    std::vector<float> render(FluidRenderer& renderer, const std::vector<int>& chord) const;
    // The file's bytes.
    std::vector<uint8_t> encode(const std::vector<float>& samples) const;

  private:
    std::string m_settings;
    int m_program = 0;
    int m_velocity = 100;
    double m_hold = 0.9;
    double m_length = 1.3;
    double m_peak = 0.8;
    double m_fade = 0.08;
    int m_kbps = 96;
};

}  // namespace assetgen
