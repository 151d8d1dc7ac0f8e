/*
 * Declares the scene that holds the game layer and its mode number.
 */
#pragma once

#include "game/circle/BasicScene.h"

class GameLayer;

// The circle game's play screen. Mode number 28.
class GameScene : public BasicScene {
  public:
    static constexpr int kMode = 28;

    static GameScene* create();
    bool init() override;
    void initView();
    GameLayer* getGameLayer() const { return m_gameLayer; }

  private:
    GameScene() = default;

    // Null until initView has made it.
    GameLayer* m_gameLayer = nullptr;
};
