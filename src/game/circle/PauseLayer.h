#pragma once

#include "game/circle/BasicLayer.h"

// The pause menu over a frozen play scene: circles reached and the best, continue, restart,
// home and the music switch. Nothing under it takes touches.
class PauseLayer : public BasicLayer {
  public:
    static PauseLayer* create();
    bool init() override;

  private:
    PauseLayer() = default;
};
