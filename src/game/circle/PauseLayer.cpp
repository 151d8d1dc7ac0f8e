/*
 * Assembles the pause menu from the figures stored in GameData and a handful of buttons. Restart
 * and home replace the whole scene, while continue calls back into the GameLayer that carries this
 * layer. The layer neither freezes nor resumes anything itself; that is left to the GameLayer's
 * own methods.
 */
#include "game/circle/PauseLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/circle/BackgroundLayer.h"
#include "game/circle/BestBar.h"
#include "game/circle/GameLayer.h"
#include "game/circle/MusicSwitch.h"
#include "game/circle/SceneManager.h"
#include "game/data/GameData.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"

PauseLayer* PauseLayer::create() {
    return tf::createWith(new PauseLayer(), [](PauseLayer* layer) { return layer->init(); });
}

bool PauseLayer::init() {
    if (!BasicLayer::init()) return false;
    GameData* data = GameData::getInstance();
    getBackgroundLayer()->setBgSprite("img/bg/shouye_beijing.png");
    // Stops touches at the background, so the play layer underneath does not react while the menu
    // is up.
    getBackgroundLayer()->addSwallowTouches();

    tf::Sprite* title = zok_CreateSprite("zanting.png");
    title->setPosition(perVec2(0.5f, 0.85f));
    addChild(title);
    if (tf::Label* count = tf::Label::createWithCharMap("img/zanting_shuzi.png", 29, 44, '0')) {
        // The count is read once, when the layer is built, and not refreshed later; a layer kept
        // from an earlier pause would show an old number.
        count->setString(std::to_string(data->getCurPassCirclr()));
        count->setName("count");
        count->setAnchorPoint({0.5f, 0.5f});
        count->setPosition(perVec2(0.5f, 0.77f));
        addChild(count);
    }
    if (tf::Node* best =
            BestBar::create("shouye_3.png", "shouye_2.png", data->getMaxPassCircle(), 50.f)) {
        best->setPosition(perVec2(0.5f, 0.71f));
        addChild(best);
    }
    auto button = [this](const char* name, const char* frame, float x, float y,
                         MySprite::Callback callback) {
        MySprite* sprite = MySprite::create(frame, std::move(callback));
        // A missing picture costs that one button and leaves the rest of the menu usable.
        if (!sprite) return;
        sprite->setName(name);
        sprite->setSwallTouchs(true);
        sprite->setPosition(perVec2(x, y));
        addChild(sprite, 1);
    };
    // Restart builds a fresh GameScene instead of resetting the running one, so no state of the
    // paused layers carries over.
    button("restart", "#chongxin.png", 0.8f, 0.16f,
           [](MySprite*) { SceneManager::getInstance()->replaceScene("GameScene", 1.f); });
    button("home", "#zhuye.png", 0.2f, 0.16f,
           [](MySprite*) { SceneManager::getInstance()->replaceScene("HomeScene", 1.f); });
    button("continue", "#jixuyouxi.png", 0.5f, 0.45f, [this](MySprite*) {
        // The parent is looked up at the touch, so this layer must be a direct child of the
        // GameLayer; otherwise the button has no effect.
        if (auto* game = dynamic_cast<GameLayer*>(getParent())) game->resumeGame();
    });
    if (MusicSwitch* music = MusicSwitch::create()) {
        music->setPosition(perVec2(0.5f, 0.16f));
        addChild(music, 1);
    }
    return true;
}
