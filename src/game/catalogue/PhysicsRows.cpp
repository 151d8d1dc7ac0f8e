#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"

// Modes not built yet have no starter: their tiles show grey and nothing starts them.
namespace {

using Row = CModeTable::Row;

Row rushRow() {
    return {.mode = 24,
            .scene = "FlySky",
            .event = "Rush",
            .tileImage = "cai_25.png",
            .titleImage = "bk_t_28.png",
            .resultTitle = "bk_t_102.png",
            .badge = true,
            .hot = true};
}

Row flyingBirdRow() {
    return {.mode = 35,
            .scene = "MiNiGame",
            .event = "FlyingBird",
            .prefix = CModeTable::EventPrefix::Underscore,
            .tileImage = "cai_36.png",
            .titleImage = "newbk_t_39.png",
            .resultTitle = "bk_t_113.png"};
}

Row snakeRow() {
    return {.mode = 38,
            .scene = "SnakeMode",
            .event = "Snake",
            .prefix = CModeTable::EventPrefix::Underscore,
            .tileImage = "cai_39.png",
            .resultTitle = "bk_t_116.png"};
}

}  // namespace

void CModeFamilies::addPhysicsRows(CModeTable& table) {
    for (Row (*row)() : {rushRow, flyingBirdRow, snakeRow}) table.add(row());
}
