/*
 * Turns mistakes into darkness instead of an immediate loss. Wrong taps arrive through
 * onBlockTouch and missed tiles through onCycleBlock; both call burnCandle, which lowers the bar
 * and sets the overlay's opacity from what is left. Only onCycleBlock tests for a burnt-out candle
 * and ends the game. Right taps go on to the themed base class, while a timer started by the first
 * tap raises the board's speed.
 */
#include "game/themed/CZhuGuangMode.h"

#include <algorithm>

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/themed/CHazardEffects.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

const char* const kSpeedKey = "addSpeedUpdate";
const char* const kDropSound = "music/tileDrop.mp3";
constexpr int kCandleOrder = 3;
constexpr int kHintOrder = 20;
constexpr float kHintScale = 2.f;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_4.png";
    rules.pickImage2 = "bk_t_81.png";
    rules.startSpeed = 850;
    // Direct judgement looks at the tapped row alone, matching the test that onBlockTouch makes
    // before it passes a tap on.
    rules.judgement = CThemedMode::Judgement::Direct;
    rules.playId = CZhuGuangMode::kMode;
    rules.resultMode = CZhuGuangMode::kMode;
    rules.recordKey = "zhuguang";
    rules.resultBackground = tf::Color4B{176, 62, 62, 255};
    return rules;
}

}  // namespace

CZhuGuangMode::CZhuGuangMode() : CThemedMode(rules()) {}

CZhuGuangMode* CZhuGuangMode::create() {
    return finishCreate(new CZhuGuangMode());
}

void CZhuGuangMode::initLook() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::Sprite* flame = zok_CreateSprite("candlefire2.png");
    flame->setPosition(155.f, win.height - flame->getContentSize().height * 0.5f);
    addChild(flame, kCandleOrder);
    tf::Sprite* holder = zok_CreateSprite("numBgCandle.png");
    holder->setPosition(270.f, flame->getPositionY());
    addChild(holder, kCandleOrder);
    // The bar is a child of the holder, so its position is in the holder's coordinates. Creation
    // may yield null, and every later use checks for that.
    m_candleBar = zokUIProgressBar::create("numBgCandle2.png");
    if (m_candleBar) {
        const tf::Size& size = holder->getContentSize();
        m_candleBar->setPosition(size.width * 0.5f, size.height * 0.5f);
        holder->addChild(m_candleBar);
    }
    m_darkOverlay = CHazardEffects::createDarkOverlay();
    addChild(m_darkOverlay, kOverlayOrder);
}

void CZhuGuangMode::onGameStart() {
    CThemedMode::onGameStart();
    // The candle is the score board of this mode.
    m_scoreBar->setVisible(false);
    if (m_candleBar) m_candleBar->setPercentage(100.f);
    // The panel is made on the first start and reused afterwards, so a restart only places and
    // shows it again.
    if (!m_hintPanel) {
        m_hintPanel = zok_CreateTipPanel("ts_bg_2.png", "tsn_t_1.png", kHintScale);
        addChild(m_hintPanel, kHintOrder);
    }
    m_hintPanel->setPosition(
        m_scoreBar->getPositionX(),
        m_scoreBar->getPositionY() - m_scoreBar->getContentSize().height * 0.5f - 200.f);
    m_hintPanel->setVisible(true);
    // A fade begun at the end of the last game may still be running and would go on changing the
    // opacity, so it is stopped before the reset.
    m_darkOverlay->stopAllActions();
    m_darkOverlay->setOpacity(0);
}

void CZhuGuangMode::onFirstTap() {
    m_hintPanel->setVisible(false);
    schedule([this](float dt) { addSpeedUpdate(dt); }, kSpeedKey);
}

void CZhuGuangMode::addSpeedUpdate(float dt) {
    // Scaling by dt makes the gain independent of the frame rate: at the default values, going
    // from 850 to 1200 takes 350 / 4 = 87.5 s.
    if (m_board && m_board->m_speed < m_topSpeed) m_board->m_speed += m_accel * dt;
}

// Wrong tiles are caught here because the base would send them to judgeDirect, which treats them
// as a loss through loseOnWrongTile.
void CZhuGuangMode::onBlockTouch(tf::Node* node) {
    auto* row = dynamic_cast<CColorRow*>(node);
    if (!row || m_isGameOver || !m_board) return;
    const bool wrong = row->m_touchedIndex != row->getTargetPos();
    if (!wrong || row->m_rowNumber == -1) {
        // A right tile, or the start row: judged and started as in every themed mode.
        CThemedMode::onBlockTouch(node);
        return;
    }
    // A wrong tap skips the base handler, so the start of play is repeated here; otherwise the
    // board would stay at rest with the hint still showing.
    if (m_startHint->isVisible()) {
        m_startHint->setVisible(false);
        m_board->starGame();
        onFirstTap();
    }
    CSingleton<CMusicManager>::getInstance()->playEffect(kDropSound);
    burnCandle();
    showWrongTile(row, row);
}

void CZhuGuangMode::burnCandle() {
    if (!m_candleBar) return;
    m_candleBar->setPercentage(m_candleBar->getPercentage() - kBurnPerLoss);
    // A full candle leaves the screen clear, a burnt-out one leaves it black.
    const float left = m_candleBar->getPercentage();
    // One loss from full leaves about 96.67 percent and gives opacity 8; half a candle gives about
    // 127. The clamp keeps a percentage outside 0 to 100 from wrapping round in the 8-bit value.
    const int opacity = static_cast<int>(255.f - 2.55f * left);
    m_darkOverlay->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
}

// Rows already touched and the start row cost nothing. The candle burns before it is tested, so
// the very tile that uses up the last of it also ends the game.
void CZhuGuangMode::onCycleBlock() {
    if (!m_board) return;
    CColorRow* row = m_board->getCycleTarget();
    if (!row || row->m_isTouched || row->m_rowNumber == -1) return;
    burnCandle();
    showDropped(row);
    CSingleton<CMusicManager>::getInstance()->playEffect(kDropSound);
    // After 29 losses about 3.33 percent remain and play goes on; the 30th leaves a tiny rounding
    // rest rather than exact zero, hence the threshold of 1.
    if (!m_candleBar || m_candleBar->getPercentage() >= kOutBelow || m_isGameOver) return;
    m_board->m_stopCycle = true;
    row->spalshTarget(1.5f, 8);
    _doGameOver();
    m_board->doBack();
    // The darkness lifts within half a second, so the end of the game is not hidden behind a black
    // overlay.
    m_darkOverlay->runAction(tf::FadeOut::create(0.5f));
}

// The mark stands at a fixed height in the column of the missed target: column 2 gives x = 320. It
// waits 0.2 s, shrinks for 0.3 s and then removes itself, so marks do not pile up.
void CZhuGuangMode::showDropped(const CColorRow* row) {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::Sprite* dropped = zok_CreateSprite("dropped.png");
    dropped->setPosition(120.f * static_cast<float>(row->getTargetPos()) + 80.f,
                         win.height * 0.18f);
    dropped->runAction(tf::Sequence::create(
        tf::DelayTime::create(0.2f), tf::ScaleTo::create(0.3f, 0.1f),
        tf::CallFuncN::create([this](tf::Node* node) { _onRemoveNode(node); }), nullptr));
    addChild(dropped);
}

void CZhuGuangMode::_onRemoveNode(tf::Node* node) {
    if (node) node->removeFromParent();
}

void CZhuGuangMode::stopTimers() {
    unschedule(kSpeedKey);
}
