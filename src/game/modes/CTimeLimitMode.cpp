/*
 * Plays a race against a fixed time in which the score is the number of rows hit. The first touch
 * on a numbered row starts the board and schedules TimeLimitUpdate(), which drains the bar and the
 * clock. Hits pass through the base's judgement to scoreDueRow(), which advances m_curRowNumber,
 * and the countdown uses that number to hold the board at the due row. A wrong tile, a missed row
 * or the end of the time leads to _doGameOver(), which also stops the countdown.
 */
#include "game/modes/CTimeLimitMode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/modes/CClassicNormal.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

const char* const kCountdownKey = "TimeLimitUpdate";
const char* const kTimeOutSound = "music/beep.mp3";
constexpr int kBarOrder = 10;
constexpr int kTimeOutOrder = 100;
constexpr float kTimeOutShown = 3.f;

}  // namespace

CTimeLimitMode* CTimeLimitMode::create() {
    return tf::createWith(new CTimeLimitMode(),
                          [](CTimeLimitMode* scene) { return scene->init(); });
}

std::string CTimeLimitMode::countdownText(float seconds, bool jitter) {
    // 75.5 s gives minute 1, second 75 % 60 = 15 and hundredths 50, so "01:15:50". Negative time
    // is shown as zero.
    const double t = std::max(0.0, static_cast<double>(seconds));
    const int minutes = static_cast<int>(std::floor(t / 60.0));
    const int whole = static_cast<int>(std::floor(t));
    const int secs = whole % 60;
    int hundredths = static_cast<int>(std::floor((t - whole) * 100.0));
    if (jitter) hundredths += tf::Random::random(-1, 1);
    // Jitter can push the value to -1 or 100, and this wraps them to 99 and 0, so the field keeps
    // two digits. The seconds are not adjusted with it.
    hundredths = (hundredths % 100 + 100) % 100;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, secs, hundredths);
    return text;
}

std::string CTimeLimitMode::getRecordKey() const {
    // Each limit has a record of its own: the text "30" gives "mode_zen_30".
    return "mode_zen_" + m_limitText;
}

bool CTimeLimitMode::init() {
    if (!CGameBaseMode::init()) return false;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::Sprite* frame = zok_CreateSprite("ProgressBar2.png");
    frame->setPosition(win.width * 0.5f, win.height - frame->getContentSize().height * 0.5f);
    addChild(frame, kBarOrder);

    m_progressBar = zokUIProgressBar::create("ProgressBar.png");
    if (!m_progressBar) return false;
    m_progressBar->setProgressColor(CClassicNormal::progressColor(100.f));
    m_progressBar->setPosition(frame->getPosition());
    addChild(m_progressBar, kBarOrder);
    return true;
}

void CTimeLimitMode::onGameStart() {
    const std::string& limit = m_limitText;
    const char* label = limit == "15"    ? "moshi_c_11.png"
                        : limit == "30"  ? "moshi_c_21.png"
                        : limit == "50"  ? "moshi_c_31.png"
                        : limit == "100" ? "moshi_c_41.png"
                                         : nullptr;
    // A limit text outside the four listed starts the game without an announcement.
    if (label) showRandomPick("cai_5.png", "bk_t_82.png", label);

    // A game started again on the same scene begins with the clock stopped.
    unschedule(kCountdownKey);
    CGameBaseMode::onGameStart();
    if (m_board) {
        CColorRow* first = m_board->getTargetAtIndex(1);
        // The base has already drawn a target for this row and placed the hint. This second draw
        // may change the column, so the hint has to be placed again.
        first->randTarget(false);
        const tf::Size win = tf::Director::getInstance()->getWinSize();
        const float columnWidth = win.width / static_cast<float>(m_tilesPerRow);
        // Half a tile plus the columns before it: 640 wide with 4 tiles and column 2 gives 80 +
        // 320 = 400. The height follows m_visibleRows, whereas the base uses a fixed fraction.
        m_startHint->setPosition(win.width / (2.f * static_cast<float>(m_tilesPerRow)) +
                                     columnWidth * static_cast<float>(first->getTargetPos()),
                                 win.height / static_cast<float>(m_visibleRows) * 1.5f);
    }

    // A limit of 30 s makes one percent worth 0.3 s, so 15 s left shows as 50 percent.
    m_secondsPerPercent = m_timeLimit / 100.f;
    m_timeLeft = m_timeLimit;
    m_progressBar->setPercentage(100.f);
    m_progressBar->setProgressColor(CClassicNormal::progressColor(100.f));
    m_scoreLabel->setString(countdownText(m_timeLeft, false));
    GameData::getInstance()->addPlayTimesOnce(kMode);
}

void CTimeLimitMode::onBlockTouch(tf::Node* node) {
    auto* row = dynamic_cast<CColorRow*>(node);
    if (!row || m_isGameOver || row->m_rowNumber == -1) return;
    // The clock starts with the first touch on a numbered row, whatever it turns out to be.
    if (m_startHint->isVisible()) {
        m_startHint->setVisible(false);
        if (m_board) m_board->starGame();
        schedule([this](float dt) { TimeLimitUpdate(dt); }, kCountdownKey);
    }
    judgeTapOnDueRow(row);
}

bool CTimeLimitMode::scoreDueRow(CColorRow*, CColorRow* current) {
    // m_board needs no null check below: this is reached only with a due row, and getCurRow()
    // finds none without a board.
    if (current->m_touchCount >= 2) return false;
    // Restarted, the board scrolls on towards the row after this one.
    m_board->stopGame();
    m_board->starGame();
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    ++m_curRowNumber;
    return true;
}

void CTimeLimitMode::TimeLimitUpdate(float dt) {
    const float old = m_timeLeft;
    m_timeLeft = std::max(old - dt, 0.f);

    // A limit of zero gives 0 percent instead of a division by zero.
    const float percentage = m_secondsPerPercent > 0.f ? m_timeLeft / m_secondsPerPercent : 0.f;
    m_progressBar->setPercentage(percentage);
    m_progressBar->setProgressColor(CClassicNormal::progressColor(percentage));
    // The text changes only when the tenths do: 12.34 to 12.31 leaves it alone, 12.31 to 12.29
    // redraws it. The jitter then varies the last digit.
    if (std::floor(old * 10.f) != std::floor(m_timeLeft * 10.f))
        m_scoreLabel->setString(countdownText(m_timeLeft, true));

    // While time is left, the board stops once it has moved one row height per row hit. With rows
    // 200 high and 3 hits it halts at 600, until the next hit raises the number and restarts it.
    if (m_timeLeft > 0.f) {
        // The board's own row height, as in the classic race.
        if (m_board &&
            m_board->m_distance >= m_board->getRowHeight() * static_cast<float>(m_curRowNumber))
            m_board->stopGame();
        return;
    }

    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::Sprite* timeOut = zok_CreateSprite("bk_t_1121.png");
    timeOut->setName("timeOutSp");
    timeOut->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(timeOut, kTimeOutOrder);
    timeOut->runAction(tf::Sequence::create(tf::DelayTime::create(kTimeOutShown),
                                            tf::RemoveSelf::create(), nullptr));
    // Written out in full because the jittered text for zero could also end in 01 or 99.
    m_scoreLabel->setString("00:00:00");
    _doGameOver(kTimeOutSound);
}

// Losses found by the base come in through this form, while the timeout calls the other one
// directly. Sending both through the version below makes sure the countdown is cancelled;
// otherwise it would run on after a miss and end the game again.
void CTimeLimitMode::_doGameOver() {
    _doGameOver("");
}

void CTimeLimitMode::_doGameOver(const std::string& errorSound) {
    CGameBaseMode::_doGameOver(errorSound);
    unschedule(kCountdownKey);
}

// m_curRowNumber starts at 0 and grows by one per hit, so it serves as the score unchanged. For
// the limit "30" the sub-mode is sent as 30 followed by a double quote, while the record key uses
// the bare text.
void CTimeLimitMode::doGoOoverScene(float) {
    // The result screen knows the limits by the second mark after them.
    handOffResult({.mode = kMode,
                   .subMode = m_limitText + "\"",
                   .recordKey = getRecordKey(),
                   .score = static_cast<float>(m_curRowNumber)});
}
