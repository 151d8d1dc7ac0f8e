#include "game/circle/BasicScene.h"

#include "game/circle/ObjectManager.h"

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
    ObjectManager::getInstance()->releasePool();
}
