#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Mono 16-bit PCM in a RIFF/WAVE file.
class WavEncoder {
  public:
    static std::vector<uint8_t> encode(const std::vector<float>& samples, int sampleRate);
};

}  // namespace assetgen
