/*
 * Puts the game layer on the play screen; creating the scene fails without that layer.
 */
#include "game/circle/GameScene.h"

#include "game/circle/GameLayer.h"
#include "game/modes/XingXing.h"

GameScene* GameScene::create() {
    return tf::createWith(new GameScene(), [](GameScene* scene) { return scene->init(); });
}

bool GameScene::init() {
    if (!BasicScene::init()) return false;
    XingXing::showRandomPick(this, 100, "cai_29.png", "bk_t_106.png");
    initView();
    return m_gameLayer != nullptr;
}

void GameScene::initView() {
    m_gameLayer = GameLayer::create();
    // A null layer is not added; init reports it.
    if (m_gameLayer) addChild(m_gameLayer);
}
