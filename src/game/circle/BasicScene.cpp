#include "game/circle/BasicScene.h"

#include "engine/resources/SpriteFrameCache.h"
#include "game/circle/ObjectManager.h"

namespace {

// The sheets only the circle game's screens show. Added after their pictures were decoded ahead
// of the game, their frames hold those pictures, so they go with the game's last screen; its
// next screen adds them again.
constexpr const char* kOwnSheets[] = {"img/items.plist", "img/circles.plist", "img/roles.plist"};

}  // namespace

BasicScene::BasicScene() {
    ObjectManager::getInstance()->holdPool();
}

BasicScene::~BasicScene() {
    letPoolGo();
}

void BasicScene::cleanup() {
    CSceneEx::cleanup();
    // A screen left for good never comes back; one that is only covered gets no cleanup.
    letPoolGo();
}

void BasicScene::letPoolGo() {
    if (!m_holdsPool) return;
    m_holdsPool = false;
    if (!ObjectManager::getInstance()->releasePool()) return;
    tf::SpriteFrameCache* frames = tf::SpriteFrameCache::getInstance();
    for (const char* sheet : kOwnSheets) frames->removeSpriteFramesFromFile(sheet);
}
