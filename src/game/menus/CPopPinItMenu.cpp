/*
 * Lists the two button pictures and passes a tapped button's tag to startMode as the sub-mode.
 */
#include "game/menus/CPopPinItMenu.h"

#include "engine/scene/Node.h"

CPopPinItMenu::CPopPinItMenu() {
    m_itemImages = {"moshi_d_1.png", "moshi_d_2.png"};
}

CPopPinItMenu* CPopPinItMenu::create() {
    return finish(new CPopPinItMenu());
}

void CPopPinItMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
