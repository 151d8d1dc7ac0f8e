/*
 * Opens a window unless a view already exists, then runs the demo scene; going to the background
 * stops the director's animation and coming back starts it.
 */
#include "app/EngineDemoApplication.h"

#include "app/EngineDemoScene.h"
#include "engine/core/Director.h"

namespace tf::app {

bool EngineDemoApplication::applicationDidFinishLaunching() {
    if (!hasView() && !createWindow("Tilefall", Size(384.f, 680.4f))) return false;
    Director* director = Director::getInstance();
    // Set before the scene is created, because its init lays everything out from the size it has
    // then.
    director->setDesignResolutionWidth(480.f);
    Scene* scene = EngineDemoScene::create();
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
}

void EngineDemoApplication::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
}

void EngineDemoApplication::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
}

}  // namespace tf::app
