#pragma once

#include "game/circle/CircleRider.h"

// The shield pickup: taking it makes the runner invulnerable for a while.
class GadSprite : public CircleRider {
  public:
    static GadSprite* create();

  private:
    GadSprite() = default;
};
