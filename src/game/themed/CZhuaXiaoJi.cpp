/*
 * Makes targets change column while the rows are on their way. The first tap starts a one-second
 * timer; each tick draws a new target for one row, or for two neighbouring rows when m_isDouble is
 * set. The sub-mode text picks the announcement and completes the record key, so it has to be set
 * before the game starts.
 */
#include "game/themed/CZhuaXiaoJi.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"

namespace {

const char* const kJumpKey = "_BlockAction";

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    // The start speed is set once, at construction.
    rules.startSpeed = 0;
    rules.noteOnEveryHit = true;
    rules.playId = CZhuaXiaoJi::kMode;
    rules.resultMode = CZhuaXiaoJi::kMode;
    return rules;
}

}  // namespace

CZhuaXiaoJi::CZhuaXiaoJi() : CThemedMode(rules()) {
    m_startSpeed = 600;
}

CZhuaXiaoJi* CZhuaXiaoJi::create() {
    return finishCreate(new CZhuaXiaoJi());
}

// Each sub-mode keeps its own record: "kuaishan" gives "zhuaxiaoji_kuaishan". Keys longer than 63
// characters are cut off.
std::string CZhuaXiaoJi::recordKey() const {
    char key[64];
    std::snprintf(key, sizeof key, "zhuaxiaoji_%s", m_subMode.c_str());
    return key;
}

void CZhuaXiaoJi::showModeRandomPick() {
    if (m_subMode == "kuaishan") {
        showRandomPick("cai_8.png", "bk_t_85.png", "bk_t_11111.png");
    } else if (m_subMode == "shuangshan") {
        showRandomPick("cai_8.png", "bk_t_85.png", "bk_t_11121.png");
    }
}

void CZhuaXiaoJi::onFirstTap() {
    schedule([this](float dt) { _BlockAction(dt); }, 1.f, kJumpKey);
}

void CZhuaXiaoJi::_BlockAction(float) {
    if (!m_board) return;
    const int a = tf::Random::random(1, 2);
    // With a being 1 or 2, the row at index 3 or 4 jumps; a double adds the next one, index 4 or
    // 5.
    jumpTarget(a + 2);
    CSingleton<CMusicManager>::getInstance()->playEffect("music/teleport2.mp3");
    if (m_isDouble) jumpTarget(a + 3);
}

void CZhuaXiaoJi::jumpTarget(int k) {
    CColorRow* row = m_board->getTargetAtIndex(k);
    if (!row) return;
    // A new target would forget the row's touches, and a played row would then count as
    // missed when it leaves the window.
    const bool touched = row->m_isTouched;
    const int touches = row->m_touchCount;
    m_board->doRandTarget(k);
    // Both values go back after doRandTarget; restoring the count also keeps a played row from
    // scoring again as a first hit.
    row->m_isTouched = touched;
    row->m_touchCount = touches;
}

void CZhuaXiaoJi::stopTimers() {
    unschedule(kJumpKey);
}
