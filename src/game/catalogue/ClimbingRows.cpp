/*
 * Builds the rows of the four climbing games and hands them to the mode table. A builder fills one
 * row, and addClimbingRows calls the builders in list order, so no row exists before that call.
 * Two of the games start without sub-modes. For the other two the sub-mode list is filled first,
 * because the starter is made from it and the pop-up's buttons refer to it by index.
 */
#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"
#include "game/climbing/PyrmidMode.h"
#include "game/climbing/SamsaraScene.h"
#include "game/climbing/jieti.h"
#include "game/climbing/kuaiJian.h"

// Modes not built yet have no starter: their tiles show grey and nothing starts them.
namespace {

using Row = CModeTable::Row;

// Fields left out here, such as the sub-modes, the pop-up and the prefix, keep the defaults that
// Row gives them.
Row jumpRow() {
    return {
        .mode = SamsaraScene::kMode,
        .scene = "SamsaraScene",
        .event = "Jump",
        .start = CModeTable::starts<SamsaraScene>(),
        .tileImage = "cai_24.png",
        .titleImage = "bk_t_27.png",
        .resultTitle = "bk_t_101.png",
        .keys = CKeyTouches::Kind::Sides,
        .pictures = {"paokuRes.png", "pknum1.png", "ts_bg_3.png", "platform.png", "ts_bg_4.png"}};
}

Row pyramidRow() {
    return {
        .mode = PyrmidMode::kMode,
        .scene = "PyrmidMode",
        .event = "Pyramid",
        .start = CModeTable::starts<PyrmidMode>(),
        .tileImage = "cai_26.png",
        .titleImage = "bk_t_29.png",
        .resultTitle = "bk_t_103.png",
        .keys = CKeyTouches::Kind::Hold,
        .pictures = {"blocks.png", "num_blue.png", "table.png", "qt_pic_3.png", "lunhui_hero.png"}};
}

Row kuaijianRow() {
    Row row{.mode = kuaiJian::kMode,
            .scene = "kuaiJian",
            .event = "kuaijian",
            .prefix = CModeTable::EventPrefix::Underscore,
            .tileImage = "cai_33.png",
            .titleImage = "bk_t_36.png",
            .resultTitle = "bk_t_110.png"};
    row.subModes = CModeTable::storedSubModes(
        "kuaijianMoshi", 0,
        {{"kchuji", "sjn_t_40.png"}, {"kgaoji", "sjn_t_41.png"}, {"kzhuangjua", "sjn_t_42.png"}});
    // Each button pairs an image with an index into subModes: cdn_t_13.png carries 1, which is
    // kgaoji. Reordering the sub-modes means renumbering the buttons.
    row.popUp = CModeTable::PopUp{
        .buttons = {{"cdn_t_12.png", 0}, {"cdn_t_13.png", 1}, {"cdn_t_14.png", 2}},
        .grid = {-2.02f, -181.f, -35.f, -30.f}};
    row.keys = CKeyTouches::Kind::Swipe;
    // Takes row.subModes as it stands at this point, so it must stay below the assignment that
    // fills the list.
    row.start = CModeTable::startsNamed(row.subModes, &kuaiJian::m_subMode);
    row.pictures = {"blocks.png", "num_blue.png", "kuaijian.png", "ts_bg_2.png"};
    return row;
}

Row funStairRow() {
    Row row{.mode = jieti::kMode,
            .scene = "jieti",
            .event = "FunStair",
            .prefix = CModeTable::EventPrefix::Underscore,
            .tileImage = "cai_34.png",
            .titleImage = "bk_t_37.png",
            .resultTitle = "bk_t_111.png"};
    row.subModes = CModeTable::storedSubModes(
        "jietiMoshi", 0, {{"jkchuji", "sjn_t_43.png"}, {"jkgaoji", "sjn_t_44.png"}});
    // Button 0 stands for jkchuji and 1 for jkgaoji; the grid has the first three numbers of the
    // kuaijian row's with the signs turned, give or take rounding of none.
    row.popUp = CModeTable::PopUp{.buttons = {{"cdn_t_10.png", 0}, {"cdn_t_11.png", 1}},
                                  .grid = {2.02f, 181.f, 35.f, -30.f}};
    row.start = CModeTable::startsNamed(row.subModes, &jieti::m_subMode);
    row.pictures = {"kjjt_bg_1.jpg", "kuaijian.png", "blocks.png", "num_blue.png"};
    return row;
}

}  // namespace

void CModeFamilies::addClimbingRows(CModeTable& table) {
    for (Row (*row)() : {jumpRow, pyramidRow, kuaijianRow, funStairRow}) table.add(row());
}
