/*
 * Lists the pictures in sub-mode order, since _onTouch passes a button's tag, its place in the
 * list, to startMode.
 */
#include "game/menus/CPopChanMenu.h"

#include "engine/scene/Node.h"

CPopChanMenu::CPopChanMenu() {
    m_itemImages = {"moshi_c_1.png", "moshi_c_2.png", "moshi_c_3.png", "moshi_c_4.png"};
}

CPopChanMenu* CPopChanMenu::create() {
    return finish(new CPopChanMenu());
}

void CPopChanMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
