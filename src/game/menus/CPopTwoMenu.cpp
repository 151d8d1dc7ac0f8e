/*
 * Supplies two button pictures; a tapped button's tag goes to startMode as the sub-mode under
 * kMode.
 */
#include "game/menus/CPopTwoMenu.h"

#include "engine/scene/Node.h"

CPopTwoMenu::CPopTwoMenu() {
    m_itemImages = {"cdn_t_20481.png", "cdn_t_11.png"};
}

CPopTwoMenu* CPopTwoMenu::create() {
    return finish(new CPopTwoMenu());
}

void CPopTwoMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
