// Packed pictures as they come: the decoder never reads or writes outside the bytes it is
// given and never grows them; a file without the trailer stays as it is.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/startup/DataDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // An exactly sized copy, so the sanitizer sees any step past its end.
    std::vector<unsigned char> bytes(data + 1, data + size);
    uint32_t count = static_cast<uint32_t>(bytes.size());
    // The same byte in every position: only the low one may count.
    const int key = static_cast<int>(data[0] * 0x01010101u & 0x7fffffffu);
    zok_DataDecodeFun("fuzz.png", bytes.data(), count, key);
    if (count > bytes.size()) __builtin_trap();
    static const char kTrailer[] = "dataencrypto";
    const bool packed = bytes.size() >= 12 && std::memcmp(data + size - 12, kTrailer, 12) == 0;
    if (!packed &&
        (count != bytes.size() || (count > 0 && std::memcmp(bytes.data(), data + 1, count) != 0)))
        __builtin_trap();
    return 0;
}
