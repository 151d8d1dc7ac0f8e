#include "game/catalogue/CModeFamilies.h"
#include "game/catalogue/CModeTable.h"
#include "game/physics/FlySky.h"
#include "game/physics/MiNiGame.h"
#include "game/physics/SnakeMode.h"

// The physics games run in a scene of their own with a physics world: the scene is plain and
// the game is the one layer in it, which is the class a row names. Modes not built yet have no
// starter: their tiles show grey and nothing starts them.
namespace {

using Row = CModeTable::Row;

Row rushRow() {
    return {
        .mode = FlySky::kMode,
        .scene = "FlySky",
        .event = "Rush",
        .start = [](int) { return FlySky::createPhysicsScene(); },
        .tileImage = "cai_25.png",
        .titleImage = "bk_t_28.png",
        .resultTitle = "bk_t_102.png",
        .badge = true,
        .hot = true,
        .keys = CKeyTouches::Kind::Hold,
        .pictures = {"blocks.png", "num_blue.png", "table.png", "lunhui_hero.png", "qt_pic_1.png"}};
}

// The bird's frames, its sky and bars, and the obstacles that come later.
std::vector<std::string> birdPictures() {
    std::vector<std::string> pictures{"minigame/common/x_bg_1.jpg", "blocks.png"};
    for (const char* name : {"xyx_bg_1", "bird_1", "bird_2", "bird_3", "bird_4", "bird_5",
                             "x_ic_25", "x_ic_26", "x_ic_27", "x_ic_28", "x_ic_29", "x_ic_30",
                             "x_ic_31", "x_ic_32", "x_t_28", "x_t_29", "x_t_30", "x_t_31"})
        pictures.push_back(std::string("minigame/BirdFly/") + name + ".png");
    return pictures;
}

Row flyingBirdRow() {
    return {.mode = MiNiGame::kMode,
            .scene = "MiNiGame",
            .event = "FlyingBird",
            .prefix = CModeTable::EventPrefix::Underscore,
            .start = [](int) { return MiNiGame::createScene(); },
            .tileImage = "cai_36.png",
            .titleImage = "newbk_t_39.png",
            .resultTitle = "bk_t_113.png",
            .keys = CKeyTouches::Kind::Hold,
            .pictures = birdPictures()};
}

Row snakeRow() {
    return {.mode = SnakeMode::kMode,
            .scene = "SnakeMode",
            .event = "Snake",
            .prefix = CModeTable::EventPrefix::Underscore,
            .start = [](int) { return SnakeMode::createPhysicsScene(); },
            .tileImage = "cai_39.png",
            .resultTitle = "bk_t_116.png",
            .replayOnly = true,
            .pictures = {"img/Snake.png", "ts_bg_1.png", "tsn_t_12.png", "platform.png"}};
}

}  // namespace

void CModeFamilies::addPhysicsRows(CModeTable& table) {
    for (Row (*row)() : {rushRow, flyingBirdRow, snakeRow}) table.add(row());
}
