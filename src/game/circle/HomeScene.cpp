/*
 * Wraps one HomeLayer and forwards the back key to it; init fails without the layer, so onkeyBack
 * needs no null check.
 */
#include "game/circle/HomeScene.h"

#include "game/circle/HomeLayer.h"

HomeScene* HomeScene::create() {
    return tf::createWith(new HomeScene(), [](HomeScene* scene) { return scene->init(); });
}

bool HomeScene::init() {
    if (!BasicScene::init()) return false;
    m_layer = HomeLayer::create();
    if (!m_layer) return false;
    addChild(m_layer);
    return true;
}

void HomeScene::onkeyBack() {
    m_layer->onBack();
}
