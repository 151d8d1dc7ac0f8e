/*
 * Maps two pictures to sub-modes 0 and 1 by their order, which _onTouch reads back from the
 * button's tag.
 */
#include "game/menus/CPopJieTiMenu.h"

#include "engine/scene/Node.h"

CPopJieTiMenu::CPopJieTiMenu() {
    m_itemImages = {"cdn_t_10.png", "cdn_t_11.png"};
}

CPopJieTiMenu* CPopJieTiMenu::create() {
    return finish(new CPopJieTiMenu());
}

void CPopJieTiMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
