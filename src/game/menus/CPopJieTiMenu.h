#pragma once

#include "game/menus/CPopMenu.h"

// The stair climbing game: beginner or timed. Button i starts sub-mode i of mode 33.
class CPopJieTiMenu : public CPopMenu {
  public:
    static constexpr int kMode = 33;

    static CPopJieTiMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopJieTiMenu();
};
