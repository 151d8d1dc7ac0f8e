/*
 * Runs a race over m_targetRows rows against the clock. onBlockTouch starts the clock and passes
 * the tap to judgeTapOnDueRow; scoreDueRow counts a hit, sets the board scrolling and moves the
 * progress bar, and update stops the board again once it has covered the rows hit. Both endings go
 * through _doGameOver, which reads m_isFinished to choose between onGameFinished and onFaild, so
 * that flag must be set first.
 */
#include "game/modes/CClassicNormal.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

// The progress bar's fill from the start to the finish, a quarter of the way each.
const tf::Color3B kProgressColours[] = {
    {250, 31, 2}, {240, 180, 10}, {250, 248, 10}, {24, 236, 60}};
// The finish area and the result screen's background.
const tf::Color3B kFinishBlue{23, 163, 248};

}  // namespace

CClassicNormal* CClassicNormal::create() {
    return tf::createWith(new CClassicNormal(),
                          [](CClassicNormal* scene) { return scene->init(); });
}

// Each entry covers 25 percent: 60 gives 60 / 25 = 2, the third colour. A full 100 would give 4
// and is held at the last entry, 3.
tf::Color3B CClassicNormal::progressColor(float percentage) {
    constexpr int kLast = static_cast<int>(std::size(kProgressColours)) - 1;
    int entry = static_cast<int>(std::floor(percentage)) / 25;
    if (entry < 0) entry = 0;
    if (entry > kLast) entry = kLast;
    return kProgressColours[entry];
}

void CClassicNormal::onGameStart() {
    CGameBaseMode::onGameStart();

    const std::string rows = std::to_string(m_targetRows);
    const char* label = rows == "25"    ? "moshi_jd_11.png"
                        : rows == "50"  ? "moshi_jd_21.png"
                        : rows == "100" ? "moshi_jd_31.png"
                        : rows == "150" ? "moshi_jd_41.png"
                                        : nullptr;
    if (label) showRandomPick("cai_1.png", "bk_t_78.png", label);

    m_isFinished = false;
    m_elapsed = 0.f;
    // A starter that forgot the rows still gets a game that ends at its first hit.
    m_percentPerRow = m_targetRows > 0 ? 100.f / static_cast<float>(m_targetRows) : 100.f;

    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_progressBar = zokUIProgressBar::create("ProgressBar2.png", "ProgressBar.png");
    if (m_progressBar) {
        m_progressBar->setPercentage(0.f);
        m_progressBar->setProgressColor(kProgressColours[0]);
        m_progressBar->setPosition(win.width * 0.5f,
                                   win.height - m_progressBar->getContentSize().height * 0.5f);
        m_boardLayer->addChild(m_progressBar);
    }

    GameData::getInstance()->addPlayTimesOnce(kMode);
    m_scoreLabel->setString("0");
}

void CClassicNormal::onBlockTouch(tf::Node* node) {
    auto* row = dynamic_cast<CColorRow*>(node);
    if (!row || m_isGameOver || row->m_rowNumber == -1) return;
    // The clock starts with a touch on row 0 alone, and before the tap is judged. A touch on
    // another row is still judged, but leaves the hint up and the clock at rest.
    if (m_startHint->isVisible() && row->m_rowNumber == 0) {
        m_startHint->setVisible(false);
        scheduleUpdate();
    }
    judgeTapOnDueRow(row);
}

bool CClassicNormal::scoreDueRow(CColorRow*, CColorRow* current) {
    // A row counts once; further touches on it must not move the score or the board.
    if (current->m_touchCount > 1) return false;
    ++m_curRowNumber;
    m_board->starGame();
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    if (m_progressBar) {
        // The colour tells how far the player was before this hit.
        const float percentage = m_progressBar->getPercentage();
        m_progressBar->setProgressColor(progressColor(percentage));
        m_progressBar->setPercentage(percentage + m_percentPerRow);
    }
    // The count already includes this hit, so with 25 rows the 25th hit ends the race.
    if (m_curRowNumber == static_cast<int>(m_targetRows)) {
        m_isFinished = true;
        _doGameOver();
    }
    return true;
}

void CClassicNormal::update(float dt) {
    if (m_startHint->isVisible()) return;
    const float old = m_elapsed;
    m_elapsed += dt;
    // The label is rewritten only when the hundredths change: from 1.231 to 1.234 both sides give
    // 123 and the text stays.
    if (std::floor(old * 100.f) != std::floor(m_elapsed * 100.f)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", m_elapsed);
        m_scoreLabel->setString(text);
    }
    // The board's own row height: its size is the window's truncated to whole points, and
    // the window's height would let the rows drift a little with every row on such screens.
    if (m_board &&
        m_board->m_distance >= m_board->getRowHeight() * static_cast<float>(m_curRowNumber)) {
        // The stop moves on with the hits: with rows 200 high and three hits the board runs until
        // 600, so quick hits make one longer scroll.
        m_board->stopGame();
    }
}

// Row numbers start at 0, so with 25 rows to hit, rows 0 to 24 are left alone and row 25 is the
// first of the finish area.
void CClassicNormal::onCycleBlockFinished() {
    CColorRow* row = m_board ? m_board->getCycleTarget() : nullptr;
    if (!row || row->m_rowNumber < static_cast<int>(m_targetRows)) return;
    row->setTouchEnable(false);
    const bool colourTiles = CSingleton<CGameDataMgr>::getInstance()->getIsChangeBlockColor();
    for (int i = 0; i < row->getTileCount(); ++i) {
        zokUISpriteEx* tile = row->getItemAtPos(i);
        if (!colourTiles) CColorRow::showTileImage(tile, "whiteBlock.png");
        tile->setColor(kFinishBlue);
    }
}

void CClassicNormal::_doGameOver() {
    m_isGameOver = true;
    if (m_board) m_board->stopGame();
    // Freezes m_elapsed, which onGameFinished later hands over as the result.
    unscheduleUpdate();
    if (m_isFinished) {
        scheduleOnce([this](float dt) { onGameFinished(dt); }, 0.f, "onGameFinished");
    } else {
        CSingleton<CMusicManager>::getInstance()->doPlayError("");
        // A failure leaves the board on show for a second while the error sound plays; a finish is
        // handed on without that wait.
        scheduleOnce([this](float dt) { onFaild(dt); }, 1.f, "onFaild");
    }
}

void CClassicNormal::onGameFinished(float) {
    char key[32];
    // The key holds the row count, so each distance keeps its own best: 50 rows give "classic_50".
    std::snprintf(key, sizeof key, "classic_%u", m_targetRows);
    ResultHandOff handOff{
        .mode = kMode,
        .subMode = std::to_string(m_targetRows),
        .recordKey = key,
        .score = m_elapsed,
        .background = tf::Color4B{kFinishBlue.r, kFinishBlue.g, kFinishBlue.b, 255},
        .kind = ResultHandOff::Kind::Seconds,
        .afterwards = [this] { m_progressBar = nullptr; }};
    handOffResult(std::move(handOff));
}

void CClassicNormal::onFaild(float) {
    // No record key and no score are passed, so a failed run carries no time.
    handOffResult({.mode = kMode,
                   .subMode = std::to_string(m_targetRows),
                   .kind = ResultHandOff::Kind::Failed,
                   .afterwards = [this] { m_progressBar = nullptr; }});
}
