/*
 * Builds the rows of five games, gift, stick, running, rotate and move, and adds them to the mode
 * table. None of them has sub-modes or settings to pass on, so each builder is a single braced
 * return with a plain starter for its scene class. What varies between them is the images, the
 * kind of key control, the picture list and the marks on the stick row.
 */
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

// The designators must follow the order in which Row declares its fields, or the code does not
// compile; that is why start stands between event and tileImage.
Row giftRow() {
    return {.mode = CJumpMode::kMode,
            .scene = "CJumpMode",
            .event = "gift",
            .start = CModeTable::starts<CJumpMode>(),
            .tileImage = "cai_16.png",
            .titleImage = "bk_t_19.png",
            .resultTitle = "bk_t_93.png",
            .keys = CKeyTouches::Kind::Hold,
            .pictures = {"blocks.png", "fonts/num1.png", "ts_bg_2.png", "platform.png"}};
}

// Sets badge and hot together, the only row here to do so; the other four leave both at their
// defaults.
Row stickRow() {
    return {.mode = CJinGuBang::kMode,
            .scene = "CJinGuBang",
            .event = "stick",
            .start = CModeTable::starts<CJinGuBang>(),
            .tileImage = "cai_17.png",
            .titleImage = "bk_t_20.png",
            .resultTitle = "bk_t_94.png",
            .badge = true,
            .hot = true,
            .keys = CKeyTouches::Kind::Hold,
            .pictures = {"blocks.png", "fonts/num1.png", "jingubangBall.png", "ts_bg_1.png",
                         "platform.png"}};
}

Row runningRow() {
    return {.mode = CPaoKuMode::kMode,
            .scene = "CPaoKuMode",
            .event = "Running",
            .start = CModeTable::starts<CPaoKuMode>(),
            .tileImage = "cai_20.png",
            .titleImage = "bk_t_23.png",
            .resultTitle = "bk_t_97.png",
            .keys = CKeyTouches::Kind::Swipe,
            .pictures = {"paokuRes.png", "ts_bg_1.png", "platform.png", "pknum1.png"}};
}

// Names no kind of key control, so keys keeps the default from Row, unlike the other four rows
// here.
Row rotateRow() {
    return {.mode = CRotationBall::kMode,
            .scene = "CRotationBall",
            .event = "Rotate",
            .start = CModeTable::starts<CRotationBall>(),
            .tileImage = "cai_22.png",
            .titleImage = "bk_t_25.png",
            .resultTitle = "bk_t_99.png",
            .pictures = {"ball.png", "numBgCandle.png", "numBgCandle2.png", "number.png",
                         "ts_bg_1.png", "platform.png", "table.png"}};
}

Row moveRow() {
    return {.mode = CWeiBu::kMode,
            .scene = "CWeiBu",
            .event = "Move",
            .start = CModeTable::starts<CWeiBu>(),
            .tileImage = "cai_23.png",
            .titleImage = "bk_t_26.png",
            .resultTitle = "bk_t_100.png",
            .keys = CKeyTouches::Kind::Swipe,
            .pictures = {"setBtn.png", "number.png", "ts_bg_1.png", "platform.png", "weibu.png",
                         "crystal_1.png", "ballmin.png"}};
}

}  // namespace

void CModeFamilies::addLanesRows(CModeTable& table) {
    // The braces form a list of function pointers, so every builder needs the same signature: no
    // parameters and a Row returned by value. A new builder does nothing until it is named here.
    for (Row (*row)() : {giftRow, stickRow, runningRow, rotateRow, moveRow}) table.add(row());
}
