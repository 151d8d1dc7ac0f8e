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
    return {.mode = CJumpMode::kMode,
            .scene = "CJumpMode",
            .event = "gift",
            .start = CModeTable::starts<CJumpMode>(),
            .tileImage = "cai_16.png",
            .titleImage = "bk_t_19.png",
            .resultTitle = "bk_t_93.png"};
}

Row stickRow() {
    return {.mode = CJinGuBang::kMode,
            .scene = "CJinGuBang",
            .event = "stick",
            .start = CModeTable::starts<CJinGuBang>(),
            .tileImage = "cai_17.png",
            .titleImage = "bk_t_20.png",
            .resultTitle = "bk_t_94.png",
            .badge = true,
            .hot = true};
}

Row runningRow() {
    return {.mode = CPaoKuMode::kMode,
            .scene = "CPaoKuMode",
            .event = "Running",
            .start = CModeTable::starts<CPaoKuMode>(),
            .tileImage = "cai_20.png",
            .titleImage = "bk_t_23.png",
            .resultTitle = "bk_t_97.png"};
}

Row rotateRow() {
    return {.mode = CRotationBall::kMode,
            .scene = "CRotationBall",
            .event = "Rotate",
            .start = CModeTable::starts<CRotationBall>(),
            .tileImage = "cai_22.png",
            .titleImage = "bk_t_25.png",
            .resultTitle = "bk_t_99.png"};
}

Row moveRow() {
    return {.mode = CWeiBu::kMode,
            .scene = "CWeiBu",
            .event = "Move",
            .start = CModeTable::starts<CWeiBu>(),
            .tileImage = "cai_23.png",
            .titleImage = "bk_t_26.png",
            .resultTitle = "bk_t_100.png"};
}

}  // namespace

void CModeFamilies::addLanesRows(CModeTable& table) {
    for (Row (*row)() : {giftRow, stickRow, runningRow, rotateRow, moveRow}) table.add(row());
}
