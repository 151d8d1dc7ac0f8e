/*
 * Sets two button pictures and, on a tap, starts kMode with the button's tag as the sub-mode; null
 * is ignored.
 */
#include "game/menus/CPopZhuaXiaoJiMenu.h"

#include "engine/scene/Node.h"

CPopZhuaXiaoJiMenu::CPopZhuaXiaoJiMenu() {
    m_itemImages = {"bk_t_1111.png", "bk_t_1112s.png"};
}

CPopZhuaXiaoJiMenu* CPopZhuaXiaoJiMenu::create() {
    return finish(new CPopZhuaXiaoJiMenu());
}

void CPopZhuaXiaoJiMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    startMode(kMode, tag);
}
