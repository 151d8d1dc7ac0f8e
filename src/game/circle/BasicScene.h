#pragma once

#include "game/shell/CSceneEx.h"

// Base of the circle game's screens: the back and menu keys do nothing unless a screen says
// otherwise.
class BasicScene : public CSceneEx {
  public:
    void onkeyBack() override {}
    void onKeyMenu() override {}

  protected:
    BasicScene() = default;
};
