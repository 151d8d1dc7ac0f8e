#pragma once

#include "game/menus/CPopMenu.h"

// The time-limit mode: 15, 30, 50 or 100 seconds. Button i starts sub-mode i of mode 4.
class CPopChanMenu : public CPopMenu {
  public:
    static constexpr int kMode = 4;

    static CPopChanMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopChanMenu();
};
