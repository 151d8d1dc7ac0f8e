/*
 * Builds the circle game's row and adds it to the mode table when addCircleRows is called, so no
 * row is built during static initialisation.
 */
#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"
#include "game/circle/GameScene.h"
#include "game/data/GameData.h"

namespace {

using Row = CModeTable::Row;

Row circleRow() {
    Row row{.mode = GameScene::kMode,
            .scene = "GameScene",
            .event = "circle",
            .tileImage = "cai_29.png",
            .titleImage = "bk_t_32.png",
            .resultTitle = "bk_t_106.png",
            .pictures = {"img/items.png", "img/roles.png", "img/circles.png", "img/shuzi.png"}};
    // From the mode selection the circle game starts a real game, never the tutorial.
    row.start = [](int) -> tf::Scene* {
        // Set before create(), so the flag already holds while the scene is being built; it is
        // written again on each start.
        GameData::getInstance()->setisInHelpLayer(false);
        return GameScene::create();
    };
    return row;
}

}  // namespace

void CModeFamilies::addCircleRows(CModeTable& table) {
    for (Row (*row)() : {circleRow}) table.add(row());
}
