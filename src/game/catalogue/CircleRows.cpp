#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"

// Modes not built yet have no starter: their tiles show grey and nothing starts them.
namespace {

using Row = CModeTable::Row;

Row circleRow() {
    return {.mode = 28,
            .scene = "GameScene",
            .event = "circle",
            .tileImage = "cai_29.png",
            .titleImage = "bk_t_32.png",
            .resultTitle = "bk_t_106.png"};
}

}  // namespace

void CModeFamilies::addCircleRows(CModeTable& table) {
    for (Row (*row)() : {circleRow}) table.add(row());
}
