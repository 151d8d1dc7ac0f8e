#include <vector>

#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"
#include "game/climbing/PyrmidMode.h"
#include "game/climbing/SamsaraScene.h"
#include "game/climbing/jieti.h"
#include "game/climbing/kuaiJian.h"

// Modes not built yet have no starter: their tiles show grey and nothing starts them.
namespace {

using Row = CModeTable::Row;

Row jumpRow() {
    Row row{.mode = SamsaraScene::kMode,
            .scene = "SamsaraScene",
            .event = "Jump",
            .tileImage = "cai_24.png",
            .titleImage = "bk_t_27.png",
            .resultTitle = "bk_t_101.png"};
    row.start = CModeTable::starts<SamsaraScene>();
    return row;
}

Row pyramidRow() {
    Row row{.mode = PyrmidMode::kMode,
            .scene = "PyrmidMode",
            .event = "Pyramid",
            .tileImage = "cai_26.png",
            .titleImage = "bk_t_29.png",
            .resultTitle = "bk_t_103.png"};
    row.start = CModeTable::starts<PyrmidMode>();
    return row;
}

Row kuaijianRow() {
    Row row{.mode = kuaiJian::kMode,
            .scene = "kuaiJian",
            .event = "kuaijian",
            .prefix = CModeTable::EventPrefix::Underscore,
            .tileImage = "cai_33.png",
            .titleImage = "bk_t_36.png",
            .resultTitle = "bk_t_110.png"};
    row.subModes = {{.name = "kchuji",
                     .resultImage = "sjn_t_40.png",
                     .storedKey = "kuaijianMoshi",
                     .storedValue = 0},
                    {.name = "kgaoji",
                     .resultImage = "sjn_t_41.png",
                     .storedKey = "kuaijianMoshi",
                     .storedValue = 1},
                    {.name = "kzhuangjua",
                     .resultImage = "sjn_t_42.png",
                     .storedKey = "kuaijianMoshi",
                     .storedValue = 2}};
    row.popUp = CModeTable::PopUp{
        .buttons = {{"cdn_t_12.png", 0}, {"cdn_t_13.png", 1}, {"cdn_t_14.png", 2}},
        .grid = {-2.02f, -181.f, -35.f, -30.f}};
    const std::vector<CModeTable::SubMode> names = row.subModes;
    row.start = CModeTable::starts<kuaiJian>(
        [names](kuaiJian* scene, int sub) { scene->m_subMode = names[sub].name; });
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
    row.subModes = {{.name = "jkchuji",
                     .resultImage = "sjn_t_43.png",
                     .storedKey = "jietiMoshi",
                     .storedValue = 0},
                    {.name = "jkgaoji",
                     .resultImage = "sjn_t_44.png",
                     .storedKey = "jietiMoshi",
                     .storedValue = 1}};
    row.popUp = CModeTable::PopUp{.buttons = {{"cdn_t_10.png", 0}, {"cdn_t_11.png", 1}},
                                  .grid = {2.02f, 181.f, 35.f, -30.f}};
    const std::vector<CModeTable::SubMode> names = row.subModes;
    row.start = CModeTable::starts<jieti>(
        [names](jieti* scene, int sub) { scene->m_subMode = names[sub].name; });
    return row;
}

}  // namespace

void CModeFamilies::addClimbingRows(CModeTable& table) {
    for (Row (*row)() : {jumpRow, pyramidRow, kuaijianRow, funStairRow}) table.add(row());
}
