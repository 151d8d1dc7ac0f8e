/*
 * Sets four button pictures whose order matters: a button is tagged with its place, and _onTouch
 * starts the sub-mode of that number.
 */
#include "game/menus/CPopClassicMenu.h"

#include "engine/scene/Node.h"

CPopClassicMenu::CPopClassicMenu() {
    m_itemImages = {"moshi_jd_1.png", "moshi_jd_2.png", "moshi_jd_3.png", "moshi_jd_4.png"};
}

CPopClassicMenu* CPopClassicMenu::create() {
    return finish(new CPopClassicMenu());
}

void CPopClassicMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
