/*
 * Keeps three pictures in the order of their sub-modes, because _onTouch starts whatever number
 * the tapped button has as its tag.
 */
#include "game/menus/CPopKuaiJianMenu.h"

#include "engine/scene/Node.h"

CPopKuaiJianMenu::CPopKuaiJianMenu() {
    m_itemImages = {"cdn_t_12.png", "cdn_t_13.png", "cdn_t_14.png"};
}

CPopKuaiJianMenu* CPopKuaiJianMenu::create() {
    return finish(new CPopKuaiJianMenu());
}

void CPopKuaiJianMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
