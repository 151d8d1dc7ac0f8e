/*
 * Reads a picture's format and size straight from its leading bytes, without decoding any pixels.
 * pngSize() is the strict check, which also wants the closing chunk in place, while claimedSize()
 * reports what the header says even if the rest is cut off. format() decides which layout
 * claimedSize() follows.
 */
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

// The bytes 00 00 01 2C give 300. Each byte is widened to unsigned first, so a high top byte does
// not shift into a sign bit. Callers must make sure that four bytes exist at this offset.
uint32_t bigEndianAt(const std::vector<unsigned char>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
}

}  // namespace

std::optional<Size> PictureHeader::pngSize(const std::vector<unsigned char>& bytes) {
    // At least 24 + 12 = 36 bytes, which keeps the fixed offsets below inside the buffer.
    if (bytes.size() < kSizeEnd + kEndChunk) return std::nullopt;
    if (std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return std::nullopt;
    if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    // The closing chunk must be the very last 12 bytes, so a cut-off file and one with extra bytes
    // at its end both fail. Its checksum is not compared.
    const size_t end = bytes.size() - kEndChunk;
    if (bigEndianAt(bytes, end) != 0 || std::memcmp(bytes.data() + end + 4, "IEND", 4) != 0)
        return std::nullopt;
    const uint32_t width = bigEndianAt(bytes, 16), height = bigEndianAt(bytes, 20);
    // PNG sizes are at most 2^31 - 1; SDL's surfaces take ints.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    return Size(float(width), float(height));
}

PictureHeader::Format PictureHeader::format(const std::vector<unsigned char>& bytes) {
    if (bytes.size() >= sizeof kSignature &&
        std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0)
        return Format::Png;
    // The start marker FF D8 followed by the FF that opens the next marker.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return Format::Jpeg;
    return Format::Other;
}

std::optional<Size> PictureHeader::claimedSize(const std::vector<unsigned char>& bytes) {
    switch (format(bytes)) {
        case Format::Png:
            if (bytes.size() < kSizeEnd || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
                return std::nullopt;
            return Size(float(bigEndianAt(bytes, 16)), float(bigEndianAt(bytes, 20)));
        case Format::Jpeg:
            // Segments from after the start marker up to the first frame header (SOF0 to SOF15
            // but the DHT, JPG and DAC markers), which holds height and width.
            for (size_t at = 2; at + 9 <= bytes.size();) {
                if (bytes[at] != 0xFF) return std::nullopt;
                const unsigned char marker = bytes[at + 1];
                // Extra FF bytes may pad the space before a marker, so move on by one.
                if (marker == 0xFF) {
                    ++at;
                    continue;
                }
                const size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
                if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                    marker != 0xCC) {
                    const size_t height = size_t(bytes[at + 5]) << 8 | bytes[at + 6];
                    const size_t width = size_t(bytes[at + 7]) << 8 | bytes[at + 8];
                    return Size(float(width), float(height));
                }
                // Image data starts at DA, so no frame header came before it. A length below 2 is
                // invalid because the length counts its own two bytes.
                if (marker == 0xDA || length < 2) return std::nullopt;
                // The length leaves out the two marker bytes: a segment at 2 with length 16 puts
                // the next one at 20.
                at += 2 + length;
            }
            return std::nullopt;
        case Format::Other:
            break;
    }
    return std::nullopt;
}

bool PictureHeader::jpegComplete(const std::vector<unsigned char>& bytes) {
    // Looks only for the end marker FF D9 in the last two bytes; four bytes are the least that
    // hold a start and an end marker.
    return bytes.size() >= 4 && bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9;
}

}  // namespace tf
