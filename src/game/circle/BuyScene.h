#pragma once

#include "game/circle/BasicScene.h"

class Shoplayer;

// The circle game's hero shop screen. The back key returns to the home screen.
class BuyScene : public BasicScene {
  public:
    static BuyScene* create();
    bool init() override;
    void onkeyBack() override;
    Shoplayer* getShoplayer() const { return m_layer; }

  private:
    BuyScene() = default;

    Shoplayer* m_layer = nullptr;
};
