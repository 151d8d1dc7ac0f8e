/*
 * Carries a themed game from its announcement to the result screen, steered by the Rules value and
 * a few virtual steps. onGameStart sets look and speed and then decorates the board; the first tap
 * sets the board and the mode's timers going. Direct judgement scores here, while Arcade judgement
 * goes through the base class, with scoreDueRow as the scoring step; both end in scoreHit. The
 * tile look lives in shared singletons, so it is saved at construction and written back in onExit.
 */
#include "game/themed/CThemedMode.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/host/FullAdsHandler.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

CGameDataMgr* dataMgr() {
    return CSingleton<CGameDataMgr>::getInstance();
}

}  // namespace

CThemedMode::CThemedMode(Rules rules) : m_rules(std::move(rules)) {
    // A tile image makes onGameStart overwrite the shared look, so the restore in onExit is
    // switched on here even if the mode did not ask for it.
    if (!m_rules.tileImage.empty()) m_rules.borrowsTileLook = true;
    // The look the player had before this mode, given back when it leaves the screen.
    m_savedLook.blockImage = dataMgr()->getWhiteBlockImage();
    m_savedLook.targetImage = dataMgr()->getBlackBlockImage();
    m_savedLook.colourTiles = dataMgr()->getIsChangeBlockColor();
    m_savedLook.colourfulTargets = GameData::getInstance()->getColorSuijiCaise();
}

CThemedMode::~CThemedMode() {
    unscheduleAllCallbacks();
    stopAllActions();
    FullAdsHandler::getInstance()->cleanFullCallbacks();
}

// initLook and showModeRandomPick are virtual and need the finished mode object; called from the
// constructor, they would not reach the mode's overrides.
bool CThemedMode::init() {
    if (!CGameBaseMode::init()) return false;
    initLook();
    if (m_rules.pickAtConstruction) showModeRandomPick();
    return true;
}

// The look and the start speed are set before the base starts the game, and the board is touched
// only after it. applyTileLook follows setTileLook, so a mode can still replace what the rules'
// images set.
void CThemedMode::onGameStart() {
    if (!m_rules.pickAtConstruction) showModeRandomPick();
    if (!m_rules.tileImage.empty()) setTileLook(m_rules.tileImage, m_rules.targetImage);
    applyTileLook();
    if (m_rules.startSpeed > 0) m_startSpeed = m_rules.startSpeed;
    CGameBaseMode::onGameStart();
    GameData::getInstance()->addPlayTimesOnce(m_rules.playId);
    if (!m_board) return;
    if (!m_rules.tileImage.empty()) paintStartRow(m_rules.tileImage);
    onBoardBuilt();
}

void CThemedMode::showModeRandomPick() {
    if (m_rules.pickImage1.empty()) return;
    showRandomPick(m_rules.pickImage1, m_rules.pickImage2, m_rules.pickImage3);
}

void CThemedMode::onBlockTouch(tf::Node* node) {
    auto* row = dynamic_cast<CColorRow*>(node);
    if (!row || m_isGameOver || !m_board) return;
    // The visible start hint doubles as the mark that play has not begun. Hiding it first makes
    // this block run once per game, whichever tile the tap hit.
    if (m_startHint->isVisible()) {
        m_startHint->setVisible(false);
        m_board->starGame();
        onFirstTap();
    }
    // Row number -1 is the start row: a tap on it can begin play but is not judged.
    if (row->m_rowNumber == -1) return;
    if (m_rules.judgement == Judgement::Direct) {
        judgeDirect(row);
    } else {
        judgeTapOnDueRow(row);
    }
}

bool CThemedMode::isFirstHit(const CColorRow*, const CColorRow* current) const {
    return current->m_touchCount <= 1;
}

// The note sounds once per call at most: before the first-hit test when every hit plays, otherwise
// only after passing it. The return value tells whether the tap scored.
bool CThemedMode::scoreDueRow(CColorRow* tapped, CColorRow* current) {
    if (m_rules.noteOnEveryHit) playNote();
    if (!isFirstHit(tapped, current)) return false;
    if (!m_rules.noteOnEveryHit) playNote();
    scoreHit(tapped, current);
    return true;
}

void CThemedMode::judgeDirect(CColorRow* row) {
    if (row->m_touchedIndex != row->getTargetPos()) {
        loseOnWrongTile(row, row);
        return;
    }
    playNote();
    // Further taps on the right tile still play a note but score nothing, so a row counts once.
    if (row->m_touchCount > 1) return;
    scoreHit(row, row);
}

// The count goes up before onCorrectTap runs, so overrides see the new score and the new speed.
// CStepClockMode takes its next resting distance from this count.
void CThemedMode::scoreHit(CColorRow* tapped, CColorRow* current) {
    ++m_curRowNumber;
    m_scoreLabel->setString(std::to_string(m_curRowNumber));
    applySpeedRule();
    onCorrectTap(tapped, current);
}

// Without a hitBurst this does nothing. An override that does not call it gives up both the change
// to a plain tile and the burst.
void CThemedMode::onCorrectTap(CColorRow*, CColorRow* current) {
    if (m_rules.hitBurst.empty()) return;
    if (zokUISpriteEx* target = current->getTargetNode()) {
        target->setSpriteFrame(zok_GetSpriteFrame(m_rules.tileImage));
    }
    burstOnTarget(current, m_rules.hitBurst);
}

void CThemedMode::applySpeedRule() {
    if (!m_board || m_rules.speedStep <= 0.f) return;
    // The cap is tested before the step is added, so the speed can pass it by less than one step:
    // with cap 1000 and step 30, 990 becomes 1020 and then stays.
    if (m_rules.speedCap > 0.f && m_board->m_speed >= m_rules.speedCap) return;
    m_board->m_speed += m_rules.speedStep;
}

void CThemedMode::playNote() {
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
}

// The timers stop before either ending, so no mode callback moves the clock or the board while the
// result is pending. The guard keeps a second call from scheduling another result.
void CThemedMode::_doGameOver() {
    if (m_isGameOver) return;
    stopTimers();
    if (m_rules.slowEnd) {
        endSlowly();
    } else {
        CGameBaseMode::_doGameOver();
    }
}

void CThemedMode::endSlowly() {
    if (m_board) {
        // The scene stays on screen for kSlowEndDelay, so each row loses both its touch switch and
        // its callback; a late tap then cannot be judged.
        for (CColorRow* row : m_board->getAllRows()) {
            row->setTouchEnable(false);
            row->setBlockTouchCall(nullptr);
        }
    }
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    m_isGameOver = true;
    if (m_board) m_board->stopGame();
    m_infoLabel->setVisible(true);
    scheduleOnce([this](float dt) { _onGameScene(dt); }, kSlowEndDelay, "_onGameScene");
}

void CThemedMode::doGoOoverScene(float) {
    showResult();
}

void CThemedMode::_onGameScene(float) {
    showResult();
}

void CThemedMode::showResult() {
    // The decorate callback holds a counted reference of its own, which keeps the mode alive for
    // decorateResult even after its scene has been replaced.
    tf::RefPtr<CThemedMode> keep(this);
    ResultHandOff{.mode = m_rules.resultMode,
                  .subMode = resultSubMode(),
                  .recordKey = recordKey(),
                  .score = static_cast<float>(getScore()),
                  .background = m_rules.resultBackground,
                  .decorate = [keep](CGameFinishedScene* result) { keep->decorateResult(result); }}
        .replace(this);
}

void CThemedMode::decorateResult(CGameFinishedScene*) {}

void CThemedMode::onExit() {
    if (m_rules.borrowsTileLook) restoreTileLook();
    CGameBaseMode::onExit();
}

void CThemedMode::restoreTileLook() {
    dataMgr()->setWhiteBlockImage(m_savedLook.blockImage);
    dataMgr()->setBlackBlockImage(m_savedLook.targetImage);
    dataMgr()->setIsChangeBlockColor(m_savedLook.colourTiles);
    // Random colourful targets are this mode's alone; left on, they would repaint the next game.
    GameData::getInstance()->setColorSuijiCaise(m_savedLook.colourfulTargets);
}

void CThemedMode::setTileLook(const std::string& block, const std::string& target) {
    dataMgr()->setWhiteBlockImage(block);
    dataMgr()->setBlackBlockImage(target);
    dataMgr()->setIsChangeBlockColor(false);
}

void CThemedMode::paintStartRow(const std::string& image) {
    if (!m_board || m_board->getAllRows().empty()) return;
    CColorRow* start = m_board->getAllRows().front();
    for (int i = 0; i < start->getTileCount(); ++i) {
        start->getItemAtPos(i)->setSpriteFrame(zok_GetSpriteFrame(image));
    }
}

// Built for four columns: an eighth of the width is half a column, and each further column adds a
// quarter plus one point. In a 640 wide window target 2 lies 80 + 2 * 161 = 402 right of the row's
// x.
tf::Vec2 CThemedMode::particlePosition(const CColorRow* row) {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    return {row->getPositionX() + win.width / 8.f +
                (win.width / 4.f + 1.f) * static_cast<float>(row->getTargetPos()),
            row->getPositionY() + win.height / 16.f};
}

void CThemedMode::burstOnTarget(const CColorRow* row, const std::string& plist) {
    if (!row || !row->getParent()) return;
    tf::ParticleSystem* burst = tf::ParticleSystem::create(plist);
    if (!burst) return;
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(particlePosition(row));
    // The burst becomes a sibling of the row, which is why particlePosition adds the row's own
    // position.
    row->getParent()->addChild(burst, kParticleOrder);
}

float CThemedMode::coverScale(const tf::Node* node) {
    const tf::Size& size = node->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return 1.f;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // The larger ratio leaves no gap; the other side may overhang. A 320 x 480 picture in a 640 x
    // 960 window gets 2, in a 640 x 1200 window 2.5.
    return std::max(win.width / size.width, win.height / size.height);
}

tf::Sprite* CThemedMode::showBackground(const std::string& frame, bool stretch) {
    // The frame is changed first because the scale below is worked out from the content size of
    // the new picture.
    m_background->setSpriteFrame(zok_GetSpriteFrame(frame));
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    const tf::Size& size = m_background->getContentSize();
    if (stretch && size.width > 0.f && size.height > 0.f) {
        m_background->setScale(win.width / size.width, win.height / size.height);
    } else {
        m_background->setScale(coverScale(m_background));
    }
    m_background->setPosition(win.width * 0.5f, win.height * 0.5f);
    return m_background;
}
