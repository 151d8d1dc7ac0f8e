/*
 * Ties three pictures to sub-modes 0 to 2 through the button tags, which _onTouch hands to
 * startMode unchanged.
 */
#include "game/menus/CPopDiZhenMenu.h"

#include "engine/scene/Node.h"

CPopDiZhenMenu::CPopDiZhenMenu() {
    m_itemImages = {"moshi_dj_1.png", "moshi_dj_2.png", "moshi_dj_3.png"};
}

CPopDiZhenMenu* CPopDiZhenMenu::create() {
    return finish(new CPopDiZhenMenu());
}

void CPopDiZhenMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
