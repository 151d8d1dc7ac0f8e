/*
 * Wraps the shop layer in a scene. Creation fails if the layer cannot be made, so a finished scene
 * has a layer to hand out.
 */
#include "game/circle/BuyScene.h"

#include "game/circle/SceneManager.h"
#include "game/circle/Shoplayer.h"

BuyScene* BuyScene::create() {
    return tf::createWith(new BuyScene(), [](BuyScene* scene) { return scene->init(); });
}

bool BuyScene::init() {
    if (!BasicScene::init()) return false;
    m_layer = Shoplayer::create();
    if (!m_layer) return false;
    addChild(m_layer);
    return true;
}

void BuyScene::onkeyBack() {
    SceneManager::getInstance()->replaceScene("HomeScene", 1.f);
}
