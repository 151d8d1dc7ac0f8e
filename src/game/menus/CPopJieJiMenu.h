#pragma once

#include "game/menus/CPopMenu.h"

// The endless arcade run: novice, normal or faster. Button i starts the arcade row's sub-mode
// of the level text kItemLevels[i].
class CPopJieJiMenu : public CPopMenu {
  public:
    static constexpr int kMode = 2;
    static constexpr const char* kItemLevels[] = {"novice", "normal", "faster"};

    static CPopJieJiMenu* create();

    void _onTouch(tf::Node* node) override;

  protected:
    CPopJieJiMenu();
};
