/*
 * Gives the pop-up two buttons, whose places in the picture list become the sub-modes that
 * _onTouch starts.
 */
#include "game/menus/CPopDianMenu.h"

#include "engine/scene/Node.h"

CPopDianMenu::CPopDianMenu() {
    m_itemImages = {"moshi_d_1.png", "moshi_d_2.png"};
}

CPopDianMenu* CPopDianMenu::create() {
    return finish(new CPopDianMenu());
}

void CPopDianMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
