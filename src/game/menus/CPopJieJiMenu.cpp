/*
 * Offers three buttons and finds the sub-mode of the tapped one by its level text, not by its
 * place in the list.
 */
#include "game/menus/CPopJieJiMenu.h"

#include <iterator>
#include <string_view>

#include "engine/scene/Node.h"
#include "game/modes/CArcadMode.h"

CPopJieJiMenu::CPopJieJiMenu() {
    m_itemImages = {"moshi_jj_0.png", "moshi_jj_1.png", "moshi_jj_2.png"};
}

CPopJieJiMenu* CPopJieJiMenu::create() {
    return finish(new CPopJieJiMenu());
}

void CPopJieJiMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    if (tag < 0 || tag >= static_cast<int>(std::size(kItemLevels))) return;
    // The arcade row numbers its sub-modes in its own order (the random start's).
    for (int sub = 0; sub < static_cast<int>(std::size(CArcadMode::kLevels)); ++sub) {
        // The string_view makes this a comparison of characters; == on two plain char pointers
        // would compare addresses.
        if (std::string_view(CArcadMode::kLevels[sub]) == kItemLevels[tag]) {
            startMode(kMode, sub);
            return;
        }
    }
}
