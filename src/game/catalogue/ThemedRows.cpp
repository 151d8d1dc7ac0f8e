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
#include "game/themed/CShootMoon.h"
#include "game/themed/CZhuGuangMode.h"
#include "game/themed/CZhuaXiaoJi.h"
#include "game/themed/RelayMode.h"
#include "game/themed/ShengDan.h"

namespace {

using Row = CModeTable::Row;

Row wanshengjieRow() {
    Row row{.mode = CCaiBianFu::kMode,
            .scene = "CCaiBianFu",
            .event = "wanshengjie",
            .tileImage = "cai_2.png",
            .titleImage = "bk_t_5.png",
            .resultTitle = "bk_t_79.png"};
    row.start = CModeTable::starts<CCaiBianFu>();
    return row;
}

Row zhuguangRow() {
    Row row{.mode = CZhuGuangMode::kMode,
            .scene = "CZhuGuangMode",
            .event = "zhuguang",
            .tileImage = "cai_4.png",
            .titleImage = "bk_t_7.png",
            .resultTitle = "bk_t_81.png",
            .badge = true,
            .hot = true};
    row.start = CModeTable::starts<CZhuGuangMode>();
    return row;
}

Row baoxueRow() {
    Row row{.mode = CCBaoXueMode::kMode,
            .scene = "CCBaoXueMode",
            .event = "Baoxue",
            .tileImage = "cai_6.png",
            .titleImage = "bk_t_9.png",
            .resultTitle = "bk_t_83.png"};
    row.start = CModeTable::starts<CCBaoXueMode>();
    return row;
}

Row turnRow() {
    Row row{.mode = CRotationView::kMode,
            .scene = "CRotationView",
            .event = "Turn",
            .tileImage = "cai_7.png",
            .titleImage = "bk_t_10.png",
            .resultTitle = "bk_t_84.png"};
    row.start = CModeTable::starts<CRotationView>(
        [](CRotationView* scene, int) { scene->setShowBanner(false); });
    return row;
}

Row chikenRow() {
    Row row{.mode = CZhuaXiaoJi::kMode,
            .scene = "CZhuaXiaoJi",
            .event = "Chiken",
            .tileImage = "cai_8.png",
            .titleImage = "bk_t_11.png",
            .resultTitle = "bk_t_85.png"};
    row.subModes = {{.name = "kuaishan", .resultImage = "bk_t_11111.png"},
                    {.name = "shuangshan", .resultImage = "bk_t_11121.png"}};
    row.popUp = CModeTable::PopUp{.buttons = {{"bk_t_1111.png", 0}, {"bk_t_1112s.png", 1}},
                                  .grid = {-2.02f, -181.f, 40.f, 30.f}};
    const std::vector<CModeTable::SubMode> names = row.subModes;
    row.start = CModeTable::starts<CZhuaXiaoJi>([names](CZhuaXiaoJi* scene, int sub) {
        scene->m_subMode = names[sub].name;
        scene->m_isDouble = sub;
    });
    return row;
}

Row dizhenRow() {
    Row row{.mode = CDiZhenMode::kMode,
            .scene = "CDiZhenMode",
            .event = "dizhen",
            .tileImage = "cai_9.png",
            .titleImage = "bk_t_12.png",
            .resultTitle = "bk_t_86.png"};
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
    row.start = CModeTable::starts<CDiZhenMode>([](CDiZhenMode* scene, int sub) {
        scene->m_level = sub;
        scene->m_subMode = CDiZhenMode::levelName(sub);
    });
    return row;
}

Row moutainRow() {
    Row row{.mode = CGuoShanChe::kMode,
            .scene = "CGuoShanChe",
            .event = "Moutain",
            .tileImage = "cai_10.png",
            .titleImage = "bk_t_13.png",
            .resultTitle = "bk_t_87.png"};
    row.start = CModeTable::starts<CGuoShanChe>();
    return row;
}

Row sideRow() {
    Row row{.mode = CCeRuGameMode::kMode,
            .scene = "CCeRuGameMode",
            .event = "Side",
            .tileImage = "cai_11.png",
            .titleImage = "bk_t_14.png",
            .resultTitle = "bk_t_88.png"};
    row.start = CModeTable::starts<CCeRuGameMode>();
    return row;
}

Row shandianRow() {
    Row row{.mode = CShanDianMode::kMode,
            .scene = "CShanDianMode",
            .event = "shandian",
            .tileImage = "cai_12.png",
            .titleImage = "bk_t_15.png",
            .resultTitle = "bk_t_89.png"};
    row.start = CModeTable::starts<CShanDianMode>();
    return row;
}

Row fogRow() {
    Row row{.mode = CMiWu::kMode,
            .scene = "CMiWu",
            .event = "fog",
            .tileImage = "cai_13.png",
            .titleImage = "bk_t_16.png",
            .resultTitle = "bk_t_90.png"};
    row.start = CModeTable::starts<CMiWu>();
    return row;
}

Row dushstormRow() {
    Row row{.mode = CHuangSha::kMode,
            .scene = "CHuangSha",
            .event = "dushstorm",
            .tileImage = "cai_14.png",
            .titleImage = "bk_t_17.png",
            .resultTitle = "bk_t_91.png"};
    row.start = CModeTable::starts<CHuangSha>();
    return row;
}

Row catRow() {
    Row row{.mode = CMaoZhua::kMode,
            .scene = "CMaoZhua",
            .event = "cat",
            .tileImage = "cai_15.png",
            .titleImage = "bk_t_18.png",
            .resultTitle = "bk_t_92.png"};
    row.start = CModeTable::starts<CMaoZhua>();
    return row;
}

Row shootmoonRow() {
    Row row{.mode = CShootMoon::kMode,
            .scene = "CShootMoon",
            .event = "shootmoon",
            .tileImage = "cai_18.png",
            .titleImage = "bk_t_21.png",
            .resultTitle = "bk_t_95.png"};
    row.start = CModeTable::starts<CShootMoon>();
    return row;
}

Row hardcoreRow() {
    Row row{.mode = CBiShaMode::kMode,
            .scene = "CBiShaMode",
            .event = "Hardcore",
            .tileImage = "cai_21.png",
            .titleImage = "bk_t_24.png",
            .resultTitle = "bk_t_98.png"};
    row.start = CModeTable::starts<CBiShaMode>();
    return row;
}

Row relayRow() {
    Row row{.mode = RelayMode::kMode,
            .scene = "RelayMode",
            .event = "Relay",
            .plainEventFirst = true,
            .tileImage = "cai_27.png",
            .titleImage = "bk_t_30.png",
            .resultTitle = "bk_t_104.png"};
    row.start = CModeTable::starts<RelayMode>([](RelayMode* scene, int) {
        scene->m_startSpeed = RelayMode::kStartSpeed;
        scene->m_totalTime = RelayMode::kRelayLength;
    });
    return row;
}

Row caiSeRow() {
    Row row{.mode = CCaiSe::kMode,
            .scene = "CCaiSe",
            .event = "CaiSe",
            .tileImage = "cai_31.png",
            .titleImage = "bk_t_34.png",
            .resultTitle = "bk_t_108.png"};
    row.subModes = {{.name = "Ddianji", .resultImage = "cdn_t_81.png"},
                    {.name = "Dzidong", .resultImage = "cdn_t_72.png", .scene = "ShengDan"}};
    row.popUp = CModeTable::PopUp{.buttons = {{"cdn_t_8.png", 0}, {"cdn_t_7.png", 1}},
                                  .grid = {-2.02f, -181.f, 155.f, -30.f}};
    row.start = [](int sub) -> tf::Scene* {
        if (sub == 1) return ShengDan::create();
        return CCaiSe::create();
    };
    return row;
}

Row fengyeRow() {
    Row row{.mode = CFengYe::kMode,
            .scene = "CFengYe",
            .event = "fengye",
            .tileImage = "cai_32.png",
            .titleImage = "bk_t_35.png",
            .resultTitle = "bk_t_109.png"};
    row.start = CModeTable::starts<CFengYe>();
    return row;
}

}  // namespace

void CModeFamilies::addThemedRows(CModeTable& table) {
    for (Row (*row)() : {wanshengjieRow, zhuguangRow, baoxueRow, turnRow, chikenRow, dizhenRow,
                         moutainRow, sideRow, shandianRow, fogRow, dushstormRow, catRow,
                         shootmoonRow, hardcoreRow, relayRow, caiSeRow, fengyeRow})
        table.add(row());
}
