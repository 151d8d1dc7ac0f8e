#pragma once

#include "game/shell/CSceneEx.h"
#include "game/shell/CSingleton.h"

// The first screen after loading and the root of the scene stack. One menu object lives for the
// whole run, so every screen that goes back to the menu finds the same one.
class CMainMenu : public CSceneEx, public CSingleton<CMainMenu> {
  public:
    // Closes the open overlay, or ends the game when none is open.
    void onkeyBack() override;

  private:
    friend class CSingleton<CMainMenu>;

    CMainMenu();
};
