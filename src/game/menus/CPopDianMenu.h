#pragma once

#include "game/menus/CPopMenu.h"

// The dots game: beginner or advanced. Button i starts sub-mode i of mode 27.
class CPopDianMenu : public CPopMenu {
  public:
    static constexpr int kMode = 27;

    static CPopDianMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopDianMenu();
};
