#pragma once

#include "game/shell/CSceneEx.h"

// Base of the circle game's screens. The back and menu keys do nothing unless a screen says
// otherwise; going to the background and coming back reach every BasicLayer inside.
class BasicScene : public CSceneEx {
  public:
    void onkeyBack() override {}
    void onKeyMenu() override {}
    void onEnterBackground();
    void onEnterForeground();

  protected:
    BasicScene() = default;
};
