#include "engine/resources/PictureHeader.h"

#include <cstdint>
#include <cstring>

namespace tf {

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, IHDR length and type, width, height.
constexpr size_t kSizeEnd = 8 + 8 + 8;
// The last chunk: zero length, "IEND", its checksum.
constexpr size_t kEndChunk = 12;

uint32_t bigEndianAt(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
}

}  // namespace

std::optional<Size> PictureHeader::pngSize(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < kSizeEnd + kEndChunk) return std::nullopt;
    if (std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return std::nullopt;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    const size_t end = bytes.size() - kEndChunk;
    if (bigEndianAt(bytes, end) != 0 || std::memcmp(bytes.data() + end + 4, "IEND", 4) != 0)
        return std::nullopt;
    const uint32_t width = bigEndianAt(bytes, 16), height = bigEndianAt(bytes, 20);
    // PNG sizes are at most 2^31 - 1; SDL's surfaces take ints.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return Size(float(width), float(height));
}

}  // namespace tf
