/*
 * Builds the rows of two games, dots and needle, and adds them to the mode table. Both follow the
 * same order: the sub-mode list first, then the pop-up whose buttons carry indexes into it, then a
 * starter made from the list and a field of the scene class.
 */
#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"
#include "game/dots/Dian.h"
#include "game/dots/DianDian.h"

namespace {

using Row = CModeTable::Row;

Row dotsRow() {
    Row row{.mode = DianDian::kMode,
            .scene = "DianDian",
            .event = "dots",
            .tileImage = "cai_28.png",
            .titleImage = "bk_t_31.png",
            .resultTitle = "bk_t_105.png"};
    row.subModes = CModeTable::storedSubModes(
        "Dchuji", 1, {{"Dchuji", "moshi_d_11.png"}, {"Dgaoji", "moshi_d_21.png"}});
    row.popUp = CModeTable::PopUp{.buttons = {{"moshi_d_1.png", 0}, {"moshi_d_2.png", 1}},
                                  .grid = {-2.02f, -181.f, 155.f, -30.f}};
    row.keys = CKeyTouches::Kind::Hold;
    // Reads row.subModes here, so it must come after the list is filled.
    row.start = CModeTable::startsNamed(row.subModes, &DianDian::m_modeKey);
    row.pictures = {"dian_1.jpg", "dian_5.png", "diandian.png", "ts_bg_1.png", "platform.png"};
    return row;
}

Row needleRow() {
    Row row{.mode = Dian::kMode,
            .scene = "Dian",
            .event = "needle",
            .tileImage = "cai_30.png",
            .titleImage = "bk_t_33.png",
            .resultTitle = "bk_t_107.png",
            .badge = true,
            .hot = true};
    // The images are the same as in the dots row, but the names are this game's own, chuji and
    // gaoji without the leading D.
    row.subModes = CModeTable::storedSubModes(
        "chuji", 1, {{"chuji", "moshi_d_11.png"}, {"gaoji", "moshi_d_21.png"}});
    row.popUp = CModeTable::PopUp{.buttons = {{"moshi_d_1.png", 0}, {"moshi_d_2.png", 1}},
                                  .grid = {-2.02f, -181.f, 40.f, 30.f}};
    row.keys = CKeyTouches::Kind::Hold;
    row.start = CModeTable::startsNamed(row.subModes, &Dian::m_modeKey);
    row.pictures = {"dian.png", "chazheng_6.png", "chazheng_7.png"};
    return row;
}

}  // namespace

void CModeFamilies::addDotsRows(CModeTable& table) {
    for (Row (*row)() : {dotsRow, needleRow}) table.add(row());
}
