#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

// Mono MP3 through libmp3lame, constant bit rate and no tag frame, so equal samples always give
// equal bytes.
class Mp3Encoder {
  public:
    static std::vector<uint8_t> encode(const std::vector<float>& samples, int sampleRate, int kbps);
};

}  // namespace assetgen
