#pragma once

#include "game/menus/CPopMenu.h"

// The earthquake mode: light, strong or doom. Button i starts sub-mode i of mode 8.
class CPopDiZhenMenu : public CPopMenu {
  public:
    static constexpr int kMode = 8;

    static CPopDiZhenMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopDiZhenMenu();
};
