#pragma once

#include "game/circle/CircleRider.h"

// The power pickup of a special layout: each one taken grows the layout's hub circle by one step.
class PowerSprite : public CircleRider {
  public:
    static PowerSprite* create();

  private:
    PowerSprite() = default;
};
