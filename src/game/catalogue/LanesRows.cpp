#include "engine/scene/Scene.h"
#include "game/bridge/CJinGuBang.h"
#include "game/bridge/CJumpMode.h"
#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"
#include "game/lanes/CPaoKuMode.h"
#include "game/lanes/CRotationBall.h"
#include "game/lanes/CWeiBu.h"

namespace {

using Row = CModeTable::Row;

Row giftRow() {
    Row row{.mode = CJumpMode::kMode,
            .scene = "CJumpMode",
            .event = "gift",
            .tileImage = "cai_16.png",
            .titleImage = "bk_t_19.png",
            .resultTitle = "bk_t_93.png"};
    row.start = CModeTable::starts<CJumpMode>();
    return row;
}

Row stickRow() {
    Row row{.mode = CJinGuBang::kMode,
            .scene = "CJinGuBang",
            .event = "stick",
            .tileImage = "cai_17.png",
            .titleImage = "bk_t_20.png",
            .resultTitle = "bk_t_94.png",
            .badge = true,
            .hot = true};
    row.start = CModeTable::starts<CJinGuBang>();
    return row;
}

Row runningRow() {
    Row row{.mode = CPaoKuMode::kMode,
            .scene = "CPaoKuMode",
            .event = "Running",
            .tileImage = "cai_20.png",
            .titleImage = "bk_t_23.png",
            .resultTitle = "bk_t_97.png"};
    row.start = CModeTable::starts<CPaoKuMode>();
    return row;
}

Row rotateRow() {
    Row row{.mode = CRotationBall::kMode,
            .scene = "CRotationBall",
            .event = "Rotate",
            .tileImage = "cai_22.png",
            .titleImage = "bk_t_25.png",
            .resultTitle = "bk_t_99.png"};
    row.start = CModeTable::starts<CRotationBall>();
    return row;
}

Row moveRow() {
    Row row{.mode = CWeiBu::kMode,
            .scene = "CWeiBu",
            .event = "Move",
            .tileImage = "cai_23.png",
            .titleImage = "bk_t_26.png",
            .resultTitle = "bk_t_100.png"};
    row.start = CModeTable::starts<CWeiBu>();
    return row;
}

}  // namespace

void CModeFamilies::addLanesRows(CModeTable& table) {
    for (Row (*row)() : {giftRow, stickRow, runningRow, rotateRow, moveRow}) table.add(row());
}
