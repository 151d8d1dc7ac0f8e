/*
 * Builds a complete WAV file in memory: a 44-byte header, then two bytes per sample.
 */
#include "WavEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

// Writes the low byte first, as RIFF requires, whatever the byte order of the host.
void put(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void tag(std::vector<uint8_t>& out, const char* fourcc) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(fourcc[i]));
}

}  // namespace

std::vector<uint8_t> WavEncoder::encode(const std::vector<float>& samples, int sampleRate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    tag(out, "RIFF");
    // Counts all that follows this field: 100 samples give 200 data bytes, so 236.
    put(out, 36 + dataBytes, 4);
    tag(out, "WAVE");
    tag(out, "fmt ");
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, uint32_t(sampleRate), 4);
    put(out, uint32_t(sampleRate * 2), 4);
    put(out, 2, 2);
    put(out, 16, 2);
    tag(out, "data");
    put(out, dataBytes, 4);
    for (float s : samples) {
        // Clamping first keeps the result within ±32767, so the narrowing cannot wrap; 0.5 becomes
        // 16384.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put(out, uint32_t(uint16_t(int16_t(v))), 2);
    }
    return out;
}

}  // namespace assetgen
