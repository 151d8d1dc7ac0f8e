/*
 * Undoes the packing in place, shortening the caller's count to the bytes that remain.
 */
#include "game/startup/DataDecode.h"

#include <cstring>

namespace {

constexpr char kTrailer[] = "dataencrypto";
constexpr uint32_t kTrailerSize = sizeof kTrailer - 1;

}  // namespace

void zok_DataDecodeFun(const std::string&, unsigned char* bytes, uint32_t& count, int key) {
    // Checked first, because the unsigned count - kTrailerSize would wrap for shorter data.
    if (!bytes || count < kTrailerSize) return;
    if (std::memcmp(bytes + count - kTrailerSize, kTrailer, kTrailerSize) != 0) return;
    count -= kTrailerSize;
    const auto mask = static_cast<unsigned char>(key & 0xFF);
    for (uint32_t i = 0; i < count; ++i) bytes[i] ^= mask;
}
