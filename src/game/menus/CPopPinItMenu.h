#pragma once

#include "game/menus/CPopMenu.h"

// The needle game: beginner or advanced. Button i starts sub-mode i of mode 29.
class CPopPinItMenu : public CPopMenu {
  public:
    static constexpr int kMode = 29;

    static CPopPinItMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopPinItMenu();
};
