// String tables as they come: the table keeps the items it can read, and a text it lacks is
// its key.

#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CStrinCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFolder::write("config/strMap.xml", data, size);
    CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
    table->loadString();
    if ((*table)["fuzz-missing-key"] != "fuzz-missing-key") __builtin_trap();
    return 0;
}
