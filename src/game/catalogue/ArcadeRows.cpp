/*
 * Describes three games as table rows: their scenes, events, tiles and pictures. Each row function
 * builds its row from scratch, and addArcadeRows hands the results to the mode table, which files
 * them by mode number. Nothing is created or decoded here; the starters and picture lists are only
 * used once a mode is prepared or started.
 */
#include "game/arcade/LandMineMode.h"
#include "game/arcade/ShootMode.h"
#include "game/arcade/Two.h"
#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"

// Modes not built yet have no starter: their tiles show grey and nothing starts them.
namespace {

using Row = CModeTable::Row;

// With the underscore prefix the event goes out as F_2048 from the favourites, H_2048 from the hot
// dialog and 2048 from elsewhere.
Row twoRow() {
    Row row{.mode = Two::kMode,
            .scene = "Two",
            .event = "2048",
            .prefix = CModeTable::EventPrefix::Underscore,
            .tileImage = "cai_35.png",
            .titleImage = "bk_t_38.png",
            .resultTitle = "bk_t_112.png",
            .badge = true,
            .hot = true};
    // The first entry stores 0 under the key and the second 1, so their order is part of what the
    // game reads back.
    row.subModes = CModeTable::storedSubModes(
        "twoMoshi", 0, {{"tkchuji", "cdn_t_71.png"}, {"tkgaoji", "sjn_t_44.png"}});
    // In the grid button 0 lands at 35 degrees and button 1 at 5. The dialog fans keep their
    // default.
    row.popUp = CModeTable::PopUp{.buttons = {{"cdn_t_20481.png", 0}, {"cdn_t_11.png", 1}},
                                  .grid = {2.02f, 181.f, 35.f, -30.f}};
    // The game reads its sub-mode from the store as it is built; the result screen its name.
    row.keys = CKeyTouches::Kind::Swipe;
    row.start = CModeTable::starts<Two>([](Two* scene, int sub) {
        // These names must equal those in subModes: the result screen's look is found by exact
        // name.
        scene->setSubModeKey(sub == Two::kTimed ? "tkgaoji" : "tkchuji");
    });
    row.pictures = {"bjtwo.png",     "blocks.png",      "shuzi2048.png",    "num_blue.png",
                    "tuchu2048.png", "shijianming.png", "shijianshuzi.png", "shijians.png"};
    return row;
}

// Without sub-modes the starter gets 0 and no stored key is written. Designated initialisers must
// follow the order of Row's fields, which is why start stands before the images.
Row minesweeperRow() {
    return {.mode = LandMineMode::kMode,
            .scene = "LandMineMode",
            .event = "Minesweeper",
            .prefix = CModeTable::EventPrefix::Underscore,
            .start = CModeTable::starts<LandMineMode>(),
            .tileImage = "cai_37.png",
            .titleImage = "newbk_t_40.png",
            .resultTitle = "bk_t_114.png",
            .pictures = {"CleanMine/sl_bg_1.jpg", "img/CleanMine.png", "img/sl_num_1.png",
                         "tuchu2048.png", "img/sl_num_2.png"}};
}

Row shootingRow() {
    return {.mode = ShootMode::kMode,
            .scene = "ShootMode",
            .event = "Shooting",
            .prefix = CModeTable::EventPrefix::Underscore,
            .start = CModeTable::starts<ShootMode>(),
            .tileImage = "cai_38.png",
            .titleImage = "newbk_t_41.png",
            .resultTitle = "bk_t_115.png",
            .pictures = {"Shooting/sh_bg.jpg", "img/Shooting.png", "img/shoot_num.png"}};
}

}  // namespace

// The table keeps one row per mode number, so a row with a number already taken would replace the
// earlier one.
void CModeFamilies::addArcadeRows(CModeTable& table) {
    for (Row (*row)() : {twoRow, minesweeperRow, shootingRow}) table.add(row());
}
