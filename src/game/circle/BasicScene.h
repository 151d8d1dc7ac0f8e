#pragma once

#include "game/shell/CSceneEx.h"

// Base of the circle game's screens: the back and menu keys do nothing unless a screen says
// otherwise. Each screen holds the circle pool from its making until it is left for good.
class BasicScene : public CSceneEx {
  public:
    void onkeyBack() override {}
    void onKeyMenu() override {}
    void cleanup() override;

  protected:
    BasicScene();
    ~BasicScene() override;

  private:
    void letPoolGo();

    bool m_holdsPool = true;
};
