/*
 * Disguises a marked row by painting its false tiles like targets, then fades them out after a
 * delay that shrinks with speed. onGameStart puts the mark on a row object, and
 * onCycleBlockFinished shrouds the cycle row when it carries that mark. onCycleBlock makes the
 * cycle row opaque again and ends the game if the row was missed.
 */
#include "game/themed/CMiWu.h"

#include <algorithm>

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_13.png";
    rules.pickImage2 = "bk_t_90.png";
    rules.startSpeed = 600;
    rules.speedStep = 5.f;
    rules.playId = CMiWu::kMode;
    rules.resultMode = CMiWu::kMode;
    rules.recordKey = "miwu";
    return rules;
}

}  // namespace

CMiWu::CMiWu() : CThemedMode(rules()) {}

CMiWu* CMiWu::create() {
    return finishCreate(new CMiWu());
}

void CMiWu::onGameStart() {
    // Both values are set again before the base class starts the game, so a limit changed earlier
    // does not carry over.
    m_speedLimit = 1200;
    m_rules.speedCap = static_cast<float>(m_speedLimit);
    CThemedMode::onGameStart();
    if (!m_board) return;
    if (CColorRow* fog = m_board->getTargetAtIndex(kFogRowPosition)) fog->m_mark = true;
}

float CMiWu::decoyDelay() const {
    if (!m_board) return 1.f;
    const float gained = m_board->m_speed - static_cast<float>(m_startSpeed);
    // With a start speed of 600, a board at 900 has gained 300 and waits 0.5 s; from 1200 on, the
    // delay stays at 0.
    return std::max(0.f, 1.f - gained / 600.f);
}

void CMiWu::onCycleBlockFinished() {
    if (!m_board || m_isGameOver) return;
    CColorRow* row = m_board->getCycleTarget();
    if (row && row->m_mark) shroud(row);
}

void CMiWu::shroud(CColorRow* row) {
    const tf::Color3B black = getConfigColor();
    const float delay = decoyDelay();
    for (zokUISpriteEx* tile : row->getNoTargets()) {
        // A fade left from an earlier round would otherwise turn the tile white in the middle of
        // this one.
        tile->stopAllActions();
        tile->setColor(black);
        tile->runAction(tf::Sequence::create(tf::DelayTime::create(delay),
                                             tf::FadeOut::create(kFadeTime),
                                             tf::CallFuncN::create([](tf::Node* faded) {
                                                 faded->setOpacity(255);
                                                 faded->setColor(tf::Color3B::WHITE);
                                             }),
                                             nullptr));
    }
}

void CMiWu::onCycleBlock() {
    if (!m_board) return;
    CColorRow* row = m_board->getCycleTarget();
    if (!row) return;
    // Faded tiles come back for the row's next round.
    for (int i = 0; i < row->getTileCount(); ++i) row->getItemAtPos(i)->setOpacity(255);
    // Touched rows and rows numbered -1 pass without ending the game.
    if (row->m_isTouched || row->m_rowNumber == -1) return;
    m_board->m_stopCycle = true;
    row->spalshTarget(1.5f, 8);
    // The check keeps the end of the game from running twice.
    if (!m_isGameOver) {
        _doGameOver();
        m_board->doBack();
    }
}
