/*
 * A scene around a single home layer.
 */
#pragma once

#include "game/circle/BasicScene.h"

class HomeLayer;

// The circle game's home screen.
class HomeScene : public BasicScene {
  public:
    static HomeScene* create();
    bool init() override;
    void onkeyBack() override;

  private:
    HomeScene() = default;

    // Not an owning pointer: the scene's child list keeps the layer alive.
    HomeLayer* m_layer = nullptr;
};
