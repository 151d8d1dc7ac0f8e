/*
 * Builds the rows of seventeen themed games and adds them to the mode table. Most need only a
 * plain starter for their scene class and are written as one braced return. The others fill a
 * local row step by step, because their starters set fields on the scene or choose between scenes.
 * Where there are sub-modes, the index carried by a pop-up button is the one the starter receives,
 * so the list, the buttons and the starter must agree on the order.
 */
#include <vector>

#include "engine/scene/Scene.h"
#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"
#include "game/themed/CBiShaMode.h"
#include "game/themed/CCBaoXueMode.h"
#include "game/themed/CCaiBianFu.h"
#include "game/themed/CCaiSe.h"
#include "game/themed/CCeRuGameMode.h"
#include "game/themed/CDiZhenMode.h"
#include "game/themed/CFengYe.h"
#include "game/themed/CGuoShanChe.h"
#include "game/themed/CHuangSha.h"
#include "game/themed/CMaoZhua.h"
#include "game/themed/CMiWu.h"
#include "game/themed/CRotationView.h"
#include "game/themed/CShanDianMode.h"
#include "game/themed/CShootMoon.h"
#include "game/themed/CZhuGuangMode.h"
#include "game/themed/CZhuaXiaoJi.h"
#include "game/themed/RelayMode.h"
#include "game/themed/ShengDan.h"

namespace {

using Row = CModeTable::Row;

// The image numbers run in step through this file: tile N goes with title N + 3 and result title N
// + 77. Here tile 2 gives bk_t_5.png and bk_t_79.png, and the last row's tile 32 gives 35 and 109.
Row wanshengjieRow() {
    return {.mode = CCaiBianFu::kMode,
            .scene = "CCaiBianFu",
            .event = "wanshengjie",
            .start = CModeTable::starts<CCaiBianFu>(),
            .tileImage = "cai_2.png",
            .titleImage = "bk_t_5.png",
            .resultTitle = "bk_t_79.png",
            .pictures = CModeTable::tileBoardPictures()};
}

// Passes four pictures of its own to tileBoardPictures, where the plain tile-board rows call it
// without arguments. It is also the only row in this file with badge and hot set.
Row zhuguangRow() {
    return {.mode = CZhuGuangMode::kMode,
            .scene = "CZhuGuangMode",
            .event = "zhuguang",
            .start = CModeTable::starts<CZhuGuangMode>(),
            .tileImage = "cai_4.png",
            .titleImage = "bk_t_7.png",
            .resultTitle = "bk_t_81.png",
            .badge = true,
            .hot = true,
            .pictures = CModeTable::tileBoardPictures(
                {"candlefire2.png", "numBgCandle.png", "numBgCandle2.png", "ts_bg_2.png"})};
}

Row baoxueRow() {
    return {.mode = CCBaoXueMode::kMode,
            .scene = "CCBaoXueMode",
            .event = "Baoxue",
            .start = CModeTable::starts<CCBaoXueMode>(),
            .tileImage = "cai_6.png",
            .titleImage = "bk_t_9.png",
            .resultTitle = "bk_t_83.png",
            .pictures = CModeTable::tileBoardPictures()};
}

Row turnRow() {
    Row row{.mode = CRotationView::kMode,
            .scene = "CRotationView",
            .event = "Turn",
            .tileImage = "cai_7.png",
            .titleImage = "bk_t_10.png",
            .resultTitle = "bk_t_84.png"};
    // There are no sub-modes to tell apart, so the index is left unnamed; the starter is written
    // out only to turn the banner off.
    row.start = CModeTable::starts<CRotationView>(
        [](CRotationView* scene, int) { scene->setShowBanner(false); });
    row.pictures = CModeTable::tileBoardPictures();
    return row;
}

Row chikenRow() {
    Row row{.mode = CZhuaXiaoJi::kMode,
            .scene = "CZhuaXiaoJi",
            .event = "Chiken",
            .tileImage = "cai_8.png",
            .titleImage = "bk_t_11.png",
            .resultTitle = "bk_t_85.png"};
    // The order carries meaning beyond the buttons: the starter stores the index itself in
    // m_isDouble, so shuangshan has to stay at 1.
    row.subModes = {{.name = "kuaishan", .resultImage = "bk_t_11111.png"},
                    {.name = "shuangshan", .resultImage = "bk_t_11121.png"}};
    row.popUp = CModeTable::PopUp{.buttons = {{"bk_t_1111.png", 0}, {"bk_t_1112s.png", 1}},
                                  .grid = {-2.02f, -181.f, 40.f, 30.f}};
    // Copied for the lambda to own, since the starter runs after this function's local row is
    // gone.
    const std::vector<CModeTable::SubMode> names = row.subModes;
    row.start = CModeTable::starts<CZhuaXiaoJi>([names](CZhuaXiaoJi* scene, int sub) {
        // Name and flag come from the same index and so cannot disagree: 0 gives kuaishan with
        // m_isDouble 0, 1 gives shuangshan with 1. sub must be one of these two.
        scene->m_subMode = names[sub].name;
        scene->m_isDouble = sub;
    });
    row.pictures = CModeTable::tileBoardPictures();
    return row;
}

Row dizhenRow() {
    Row row{.mode = CDiZhenMode::kMode,
            .scene = "CDiZhenMode",
            .event = "dizhen",
            .tileImage = "cai_9.png",
            .titleImage = "bk_t_12.png",
            .resultTitle = "bk_t_86.png"};
    // The starter does not read these names but asks CDiZhenMode::levelName for the same index, so
    // a change of order or spelling here has to be matched there.
    row.subModes = {{.name = "qingzhen", .resultImage = "moshi_dj_11.png"},
                    {.name = "qiangzhen", .resultImage = "moshi_dj_21.png"},
                    {.name = "mori", .resultImage = "moshi_dj_31.png"}};
    // A wider step than the other pop-ups': its three buttons would touch at 30 degrees.
    row.popUp = CModeTable::PopUp{
        .buttons = {{"moshi_dj_1.png", 0}, {"moshi_dj_2.png", 1}, {"moshi_dj_3.png", 2}},
        .grid = {-2.02f, -181.f, -18.f, -36.f},
        .dialog = {{{2.02f, 181.f, 80.f, -36.f},
                    {0.f, 181.f, 120.f, -36.f},
                    {-2.02f, -181.f, -18.f, -36.f}}}};
    // Nothing is captured, because the level is the index itself and its name comes from the scene
    // class. The third button carries 2, so m_level becomes 2, the place of mori in the list
    // above.
    row.start = CModeTable::starts<CDiZhenMode>([](CDiZhenMode* scene, int sub) {
        scene->m_level = sub;
        scene->m_subMode = CDiZhenMode::levelName(sub);
    });
    row.pictures = CModeTable::tileBoardPictures();
    return row;
}

Row moutainRow() {
    return {.mode = CGuoShanChe::kMode,
            .scene = "CGuoShanChe",
            .event = "Moutain",
            .start = CModeTable::starts<CGuoShanChe>(),
            .tileImage = "cai_10.png",
            .titleImage = "bk_t_13.png",
            .resultTitle = "bk_t_87.png",
            .pictures = CModeTable::tileBoardPictures()};
}

// Lists its three pictures itself and does not call tileBoardPictures, so a change to that shared
// list does not reach this row.
Row sideRow() {
    return {.mode = CCeRuGameMode::kMode,
            .scene = "CCeRuGameMode",
            .event = "Side",
            .start = CModeTable::starts<CCeRuGameMode>(),
            .tileImage = "cai_11.png",
            .titleImage = "bk_t_14.png",
            .resultTitle = "bk_t_88.png",
            .pictures = {"blocks.png", "platform.png", "fonts/num1.png"}};
}

Row shandianRow() {
    return {.mode = CShanDianMode::kMode,
            .scene = "CShanDianMode",
            .event = "shandian",
            .start = CModeTable::starts<CShanDianMode>(),
            .tileImage = "cai_12.png",
            .titleImage = "bk_t_15.png",
            .resultTitle = "bk_t_89.png",
            .pictures = CModeTable::tileBoardPictures()};
}

Row fogRow() {
    return {.mode = CMiWu::kMode,
            .scene = "CMiWu",
            .event = "fog",
            .start = CModeTable::starts<CMiWu>(),
            .tileImage = "cai_13.png",
            .titleImage = "bk_t_16.png",
            .resultTitle = "bk_t_90.png",
            .pictures = CModeTable::tileBoardPictures()};
}

Row dushstormRow() {
    return {.mode = CHuangSha::kMode,
            .scene = "CHuangSha",
            .event = "dushstorm",
            .start = CModeTable::starts<CHuangSha>(),
            .tileImage = "cai_14.png",
            .titleImage = "bk_t_17.png",
            .resultTitle = "bk_t_91.png",
            .pictures = CModeTable::tileBoardPictures()};
}

Row catRow() {
    return {.mode = CMaoZhua::kMode,
            .scene = "CMaoZhua",
            .event = "cat",
            .start = CModeTable::starts<CMaoZhua>(),
            .tileImage = "cai_15.png",
            .titleImage = "bk_t_18.png",
            .resultTitle = "bk_t_92.png",
            .pictures = CModeTable::tileBoardPictures()};
}

// Like the side row, this one names its own pictures and leaves the shared tile-board list out.
Row shootmoonRow() {
    return {.mode = CShootMoon::kMode,
            .scene = "CShootMoon",
            .event = "shootmoon",
            .start = CModeTable::starts<CShootMoon>(),
            .tileImage = "cai_18.png",
            .titleImage = "bk_t_21.png",
            .resultTitle = "bk_t_95.png",
            .pictures = {"blocks.png", "fonts/num1.png"}};
}

// Adds number.png to the shared tile-board list through the argument, so the row still follows
// changes to that list.
Row hardcoreRow() {
    return {.mode = CBiShaMode::kMode,
            .scene = "CBiShaMode",
            .event = "Hardcore",
            .start = CModeTable::starts<CBiShaMode>(),
            .tileImage = "cai_21.png",
            .titleImage = "bk_t_24.png",
            .resultTitle = "bk_t_98.png",
            .pictures = CModeTable::tileBoardPictures({"number.png"})};
}

// The only row in this file that sets plainEventFirst; the others keep the default.
Row relayRow() {
    Row row{.mode = RelayMode::kMode,
            .scene = "RelayMode",
            .event = "Relay",
            .plainEventFirst = true,
            .tileImage = "cai_27.png",
            .titleImage = "bk_t_30.png",
            .resultTitle = "bk_t_104.png"};
    // Both values are constants of the scene class, so the game is tuned there and not in this
    // row. The index is unused, as the row has no sub-modes.
    row.start = CModeTable::starts<RelayMode>([](RelayMode* scene, int) {
        scene->m_startSpeed = RelayMode::kStartSpeed;
        scene->m_totalTime = RelayMode::kRelayLength;
    });
    row.pictures = CModeTable::tileBoardPictures({"ts_bg_1.png"});
    return row;
}

Row caiSeRow() {
    Row row{.mode = CCaiSe::kMode,
            .scene = "CCaiSe",
            .event = "CaiSe",
            .tileImage = "cai_31.png",
            .titleImage = "bk_t_34.png",
            .resultTitle = "bk_t_108.png"};
    // The second sub-mode runs in a different scene class, so it names its own scene, while the
    // first leaves that field unset and the row says CCaiSe. The name given here has to match the
    // class the starter creates for index 1.
    row.subModes = {{.name = "Ddianji", .resultImage = "cdn_t_81.png"},
                    {.name = "Dzidong", .resultImage = "cdn_t_72.png", .scene = "ShengDan"}};
    row.popUp = CModeTable::PopUp{.buttons = {{"cdn_t_8.png", 0}, {"cdn_t_7.png", 1}},
                                  .grid = {-2.02f, -181.f, 155.f, -30.f}};
    // Two scene classes come out of one starter, so the return type is stated as tf::Scene*, to
    // which both pointers convert; this is also why the single-class starts helper is not used.
    row.start = [](int sub) -> tf::Scene* {
        // Index 1 is Dzidong, the button cdn_t_7.png. Any other value falls through to CCaiSe, so
        // a third sub-mode would start that scene until it gets a branch of its own.
        if (sub == 1) return ShengDan::create();
        return CCaiSe::create();
    };
    // Three pictures are added to the shared list once for the whole row; the row has one picture
    // list, whichever of the two scenes is started.
    row.pictures =
        CModeTable::tileBoardPictures({"candlefire2.png", "numBgCandle.png", "numBgCandle2.png"});
    return row;
}

Row fengyeRow() {
    return {.mode = CFengYe::kMode,
            .scene = "CFengYe",
            .event = "fengye",
            .start = CModeTable::starts<CFengYe>(),
            .tileImage = "cai_32.png",
            .titleImage = "bk_t_35.png",
            .resultTitle = "bk_t_109.png",
            .pictures = CModeTable::tileBoardPictures()};
}

}  // namespace

// Calls the builders one after another in the order listed, which is the order the table receives
// the rows. A builder missing from the list compiles but its game never gets a row.
void CModeFamilies::addThemedRows(CModeTable& table) {
    for (Row (*row)() : {wanshengjieRow, zhuguangRow, baoxueRow, turnRow, chikenRow, dizhenRow,
                         moutainRow, sideRow, shandianRow, fogRow, dushstormRow, catRow,
                         shootmoonRow, hardcoreRow, relayRow, caiSeRow, fengyeRow})
        table.add(row());
}
