#pragma once

#include "game/menus/CPopMenu.h"

// The classic race: 25, 50, 100 or 150 rows. Button i starts sub-mode i of mode 0.
class CPopClassicMenu : public CPopMenu {
  public:
    static constexpr int kMode = 0;

    static CPopClassicMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopClassicMenu();
};
