/*
 * Turns a screen name into a scene and makes it the running one under a black cover that fades
 * away. The new scene is complete before the running one is replaced, so for a moment both exist.
 */
#include "game/circle/SceneManager.h"

#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/LayerColor.h"
#include "game/circle/BuyScene.h"
#include "game/circle/GameScene.h"
#include "game/circle/HomeScene.h"

namespace {

// High enough to draw the cover above the scene's ordinary children.
constexpr int kFadeOrder = 10000;

}  // namespace

SceneManager* SceneManager::getInstance() {
    static SceneManager* instance = new SceneManager();
    return instance;
}

tf::Scene* SceneManager::createScene(const std::string& name) {
    tf::Scene* scene = nullptr;
    // Names must match exactly, including case; a new screen needs its own branch here.
    if (name == "HomeScene")
        scene = HomeScene::create();
    else if (name == "BuyScene")
        scene = BuyScene::create();
    else if (name == "GameScene")
        scene = GameScene::create();
    if (!scene) {
        tf::log("scene \"%s\": should be null", name.c_str());
        return nullptr;
    }
    scene->setName(name);
    return scene;
}

void SceneManager::replaceScene(const std::string& name, float seconds) {
    tf::Scene* scene = createScene(name);
    // On an unknown name or a failed creation the running screen simply stays.
    if (!scene) return;
    // The new screen comes up out of black.
    tf::LayerColor* fade = tf::LayerColor::create({0, 0, 0, 255});
    fade->setName("fade");
    // The cover starts opaque, fades over `seconds` and then removes itself, so no invisible layer
    // stays on top of the screen.
    fade->runAction(tf::Sequence::create(tf::FadeOut::create(seconds), tf::RemoveSelf::create()));
    scene->addChild(fade, kFadeOrder);
    tf::Director* director = tf::Director::getInstance();
    // Before the first scene there is nothing to replace, and the director has to be started with
    // one instead.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void SceneManager::exitSystem() {
    tf::Director::getInstance()->end();
}
