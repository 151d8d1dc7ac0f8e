#pragma once

#include "game/menus/CPopMenu.h"

// The arrow swipe game: beginner, advanced or expert. Button i starts sub-mode i of mode 32.
class CPopKuaiJianMenu : public CPopMenu {
  public:
    static constexpr int kMode = 32;

    static CPopKuaiJianMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopKuaiJianMenu();
};
