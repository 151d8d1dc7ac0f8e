/*
 * Pairs pictures with sub-modes by position: each button's tag is its place in the list, which
 * _onTouch starts.
 */
#include "game/menus/CPopCaiseMenu.h"

#include "engine/scene/Node.h"

CPopCaiseMenu::CPopCaiseMenu() {
    m_itemImages = {"cdn_t_8.png", "cdn_t_7.png"};
}

CPopCaiseMenu* CPopCaiseMenu::create() {
    return finish(new CPopCaiseMenu());
}

void CPopCaiseMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
