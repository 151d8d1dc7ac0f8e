/*
 * Counts the time down frame by frame and lets the board travel one row per correct tap. The first
 * tap schedules TimeLimitUpdate, which lowers the time, refreshes the bar and the clock, and then
 * either ends the game or rests the board. stopTimers has to use the key that onFirstTap scheduled
 * with.
 */
#include "game/themed/CStepClockMode.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

const char* const kClockKey = "TimeLimitUpdate";

}  // namespace

CStepClockMode::CStepClockMode(Rules rules) : CThemedMode(std::move(rules)) {}

void CStepClockMode::onBoardBuilt() {
    if (CColorRow* first = m_board->getTargetAtIndex(1)) {
        first->randTarget(false);
        const tf::Size win = tf::Director::getInstance()->getWinSize();
        const float columns = static_cast<float>(m_tilesPerRow);
        placeStartHint(win.width / (2.f * columns) +
                           win.width / columns * static_cast<float>(first->getTargetPos()),
                       win.height / static_cast<float>(m_visibleRows) * 1.5f);
    }
    // Seconds worth one percent of the bar: 5 s give 0.05, so 2.5 s left read as 50.
    m_percentUnit = m_totalTime / 100.f;
    m_timeLeft = m_totalTime;
    if (m_timeBar) m_timeBar->setPercentage(100.f);
    if (tf::Node* old = getChildByName(kTimeOutName)) old->removeFromParent();
}

void CStepClockMode::onFirstTap() {
    schedule([this](float dt) { TimeLimitUpdate(dt); }, kClockKey);
}

void CStepClockMode::onCorrectTap(CColorRow*, CColorRow*) {
    m_board->stopGame();
    m_board->starGame();
}

void CStepClockMode::TimeLimitUpdate(float dt) {
    m_timeLeft = std::max(m_timeLeft - dt, 0.f);
    if (m_timeBar && m_percentUnit > 0.f) m_timeBar->setPercentage(m_timeLeft / m_percentUnit);
    showClock();
    if (m_timeLeft <= 0.f) {
        onTimeOut();
        _doGameOver();
        return;
    }
    // After three correct taps the board may travel three row heights. scoreHit raises
    // m_curRowNumber before onCorrectTap restarts the board, so it is not stopped again at the old
    // limit.
    if (m_board &&
        m_board->m_distance >= m_board->getRowHeight() * static_cast<float>(m_curRowNumber))
        m_board->stopGame();
}

void CStepClockMode::stopTimers() {
    unschedule(kClockKey);
}
