// Colour lists as they come: each list keeps the colours it can read. The first byte says how
// the rest is split between the top and the bottom list.

#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/shell/CSingleton.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t split = 1 + (size - 1) * data[0] / 255;
    FuzzFolder::write("colorTop.xml", data + 1, split - 1);
    FuzzFolder::write("colorBottom.xml", data + split, size - split);
    CSingleton<CGameBlockColorConfig>::getInstance()->load();
    // The random tile colour draws from whatever the lists now hold.
    getConfigColor();
    return 0;
}
