#pragma once

#include "game/menus/CPopMenu.h"

// 2048: classic or timed. Button i starts sub-mode i of mode 34.
class CPopTwoMenu : public CPopMenu {
  public:
    static constexpr int kMode = 34;

    static CPopTwoMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopTwoMenu();
};
