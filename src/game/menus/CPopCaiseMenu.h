#pragma once

#include "game/menus/CPopMenu.h"

// The colour tiles: tap the colours, or the count-down variant. Button i starts sub-mode i of
// mode 30.
class CPopCaiseMenu : public CPopMenu {
  public:
    static constexpr int kMode = 30;

    static CPopCaiseMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopCaiseMenu();
};
