/*
 * Fans a mode's buttons out from a pivot and folds them back on a touch. initItems makes the
 * buttons and tags each with its place in m_itemImages, from which _onTouch finds the sub-mode.
 * setPosInfo has to run before onEnter, where the targets of the fan are computed. onTouchEnded
 * folds the buttons and then calls hide, which tells the owner.
 */
#include "game/menus/CPopMenu.h"

#include <numbers>

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Ref.h"
#include "game/catalogue/CModeTable.h"
#include "game/menus/CModeSel_New.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

constexpr int kItemZOrder = 3;
constexpr float kItemScale = 0.1f;
constexpr float kHiddenScale = 0.001f;
constexpr float kFoldedScale = 0.0001f;
constexpr float kOvershootScale = 1.4f;
constexpr float kRestScale = 1.2f;
constexpr float kFanTime = 0.1f;
constexpr float kFoldTime = 0.2f;

}  // namespace

CPopMenu* CPopMenu::create(int mode) {
    const CModeTable::Row* row = CSingleton<CModeTable>::getInstance()->find(mode);
    // A mode without a table row or a pop-up gives null, so callers have to check the result.
    if (!row || !row->popUp) return nullptr;
    auto* menu = new CPopMenu();
    menu->m_mode = mode;
    // Filled before init() runs, as initItems builds the buttons from the pictures. Entry i of
    // both lists belongs to the same button.
    for (const CModeTable::PopUp::Button& button : row->popUp->buttons) {
        menu->m_itemImages.push_back(button.image);
        menu->m_itemSubModes.push_back(button.sub);
    }
    return tf::createWith(menu, [](CPopMenu* created) { return created->init(); });
}

CPopMenu::CPopMenu() {
    setCloseOnTouch(true);
    setRemoveWithCleanup(true);
}

CPopMenu::~CPopMenu() = default;

bool CPopMenu::init() {
    if (!zokUIDialog::init()) return false;
    initItems();
    return true;
}

void CPopMenu::initItems() {
    for (size_t i = 0; i < m_itemImages.size(); ++i) {
        zokUISpriteEx* item = zokUISpriteEx::create(m_itemImages[i]);
        // A missing picture is skipped while i counts on, so tags still match the sub-modes. With
        // picture 1 of 3 missing, tags 0 and 2 take fan places 0 and 1.
        if (!item) continue;
        item->setScale(kItemScale);
        item->setScaleOnTouch(false);
        item->setEndTouchCallback(
            tf::CallFuncN::create([this](tf::Node* node) { _onTouch(node); }));
        addChild(item, kItemZOrder, static_cast<int>(i));
        m_items.push_back(item);
    }
}

void CPopMenu::setPosInfo(const tf::Vec2& pivot, const tf::Vec2& startPoint, float startAngle,
                          float stepAngle) {
    m_pivot = pivot;
    m_startPoint = startPoint;
    m_startAngle = startAngle;
    m_stepAngle = stepAngle;
}

tf::Vec2 CPopMenu::itemTarget(size_t index) const {
    // With a start of 30 and a step of 20 degrees, button 2 is turned by 30 + 2 * 20 = 70 degrees
    // around the pivot. The next line converts to radians.
    const float degrees = m_startAngle + m_stepAngle * static_cast<float>(index);
    return m_startPoint.rotateByAngle(m_pivot, degrees * std::numbers::pi_v<float> / 180.f);
}

void CPopMenu::_onTouch(tf::Node* node) {
    if (!node) return;
    const int tag = node->getTag();
    if (tag < 0 || tag >= static_cast<int>(m_itemSubModes.size())) return;
    CSingleton<CModeTable>::getInstance()->startWhenReady(m_mode, m_itemSubModes[tag]);
}

void CPopMenu::hide() {
    if (m_owner) m_owner->_onPopMenuClosed(this);
    // Forgotten once told, so a second hide does not report again.
    m_owner = nullptr;
    zokUIDialog::hide();
}

void CPopMenu::onEnter() {
    zokUIDialog::onEnter();
    for (size_t i = 0; i < m_items.size(); ++i) {
        zokUISpriteEx* item = m_items[i];
        item->stopAllActions();
        item->setPosition(m_pivot);
        item->setScale(kHiddenScale);
        item->runAction(tf::Sequence::create(
            tf::Spawn::create(tf::MoveTo::create(kFanTime, itemTarget(i)),
                              tf::ScaleTo::create(kFanTime, kOvershootScale), nullptr),
            tf::ScaleTo::create(kFanTime, kRestScale), nullptr));
    }
}

void CPopMenu::onTouchEnded(tf::Touch*, tf::Event*) {
    // A second touch while the buttons fold must not fold them again, and a folding button no
    // longer starts anything.
    if (m_folding) return;
    m_folding = true;
    // Without buttons no action could carry the hide call, so it is made directly.
    if (m_items.empty()) {
        hide();
        return;
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        zokUISpriteEx* item = m_items[i];
        item->setEnabled(false);
        item->stopAllActions();
        tf::FiniteTimeAction* fold =
            tf::Spawn::create(tf::MoveTo::create(kFoldTime, m_pivot),
                              tf::ScaleTo::create(kFoldTime, kFoldedScale), nullptr);
        // Only the first button carries the hide call, so it runs once. For the others the null
        // simply ends the sequence's argument list one place earlier.
        tf::FiniteTimeAction* done = i == 0 ? tf::CallFunc::create([this] { hide(); }) : nullptr;
        item->runAction(
            tf::Sequence::create(tf::ScaleTo::create(kFanTime, kRestScale), fold, done, nullptr));
    }
}
