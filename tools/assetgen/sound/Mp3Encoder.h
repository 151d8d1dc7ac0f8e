#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Mono MP3 through libmp3lame at a constant bit rate, led by lame's tag frame: decoders that read
// it (SDL_mixer's does) drop the coder's delay and padding, so the sound starts on its first
// sample and keeps its length. Equal samples always give equal bytes.
class Mp3Encoder {
  public:
    static std::vector<uint8_t> encode(const std::vector<float>& samples, int sampleRate, int kbps);
};

}  // namespace assetgen
