#pragma once

#include "game/menus/CPopMenu.h"

// The chicken catch: quick jumps or double jumps. Button i starts sub-mode i of mode 7.
class CPopZhuaXiaoJiMenu : public CPopMenu {
  public:
    static constexpr int kMode = 7;

    static CPopZhuaXiaoJiMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopZhuaXiaoJiMenu();
};
