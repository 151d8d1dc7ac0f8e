/*
 * Runs a sideways tile game with its own board, score and ending. Entering the scene builds six
 * columns, which are reused for the whole game. The first tap on a playable column sets them all
 * marching; each then drives itself, as step moves it and _onBlockMoveEnd either steps it again,
 * wraps it to the right or ends the game. m_rowNumber holds the playing order, with -1 for the
 * start column, and m_isOver shuts out further taps and steps. Both kinds of loss meet in
 * _onGameOver, which opens the result after a delay.
 */
#include "game/themed/CCeRuGameMode.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/CKeyHelp.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

const char* const kEndKey = "_toEndScene";
constexpr float kEndDelay = 2.f;
constexpr int kRandomPickOrder = 100;
constexpr int kPlateOrder = 10;
constexpr uint8_t kPlateOpacity = 180;
// A missed column is nudged this far back before the whole layer slides it into view.
constexpr float kMissNudge = 3.f;

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

void paintAll(CColorRow* column, const std::string& image) {
    for (int t = 0; t < column->getTileCount(); ++t) {
        zokUISpriteEx* tile = column->getItemAtPos(t);
        CColorRow::showTileImage(tile, image);
        tile->setColor(tf::Color3B::WHITE);
    }
}

}  // namespace

CCeRuGameMode* CCeRuGameMode::create() {
    return tf::createWith(new CCeRuGameMode(), [](CCeRuGameMode* scene) { return scene->init(); });
}

CCeRuGameMode::~CCeRuGameMode() {
    // The scheduled end callback captures a bare this, so it must not outlive the scene.
    unscheduleAllCallbacks();
    stopAllActions();
    FullAdsHandler::getInstance()->cleanFullCallbacks();
}

bool CCeRuGameMode::init() {
    if (!CSceneEx::init()) return false;
    XingXing::showRandomPick(this, kRandomPickOrder, "cai_11.png", "bk_t_88.png");
    const tf::Size win = winSize();
    tf::Sprite* background = zok_CreateSprite("whiteBlock.png");
    const tf::Size& size = background->getContentSize();
    if (size.width > 0.f && size.height > 0.f)
        background->setScale(win.width * 1.1f / size.width, win.height * 1.1f / size.height);
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(background);
    // Everything initShow rebuilds hangs under this node, so one removeAllChildren clears a board
    // while the background stays.
    m_holder = tf::Node::create();
    addChild(m_holder);
    return true;
}

float CCeRuGameMode::getColumnWidth() const {
    // One unit less than the marching step: in a window 640 wide a column is 159 and a step 160.
    // _onBlockMoveEnd relies on this difference to detect a column that has left.
    return winSize().width / 4.f - 1.f;
}

void CCeRuGameMode::onEnter() {
    CSceneEx::onEnter();
    CPlatformDelegate::setBannerVisible(false);
    m_stepTime = 0.3f;
    // Must be reset before initShow, which hands out column numbers from it.
    m_nextIndex = 0;
    m_score = 0;
    initShow();
    GameData::getInstance()->addPlayTimesOnce(kMode);
}

void CCeRuGameMode::onExit() {
    m_holder->removeAllChildren();
    // These pointers refer to nodes under m_holder that have just been removed; onEnter builds new
    // ones.
    m_columns.clear();
    m_columnLayer = nullptr;
    m_startHint = nullptr;
    m_scoreLabel = nullptr;
    CSceneEx::onExit();
}

void CCeRuGameMode::onKeyPressed(tf::EventKeyboard::KeyCode keyCode, tf::Event*) {
    if (!m_isOver) m_tileKeys.press(getNextColumn(), keyCode);
}

void CCeRuGameMode::onKeyReleased(tf::EventKeyboard::KeyCode keyCode, tf::Event* event) {
    if (!m_tileKeys.release(keyCode)) CSceneEx::onKeyReleased(keyCode, event);
}

// Searches by number because a wrapped column keeps its slot in m_columns but gets a higher
// number. Returns nullptr when no numbered column is left untouched.
CColorRow* CCeRuGameMode::getNextColumn() const {
    CColorRow* next = nullptr;
    for (CColorRow* column : m_columns) {
        if (column->m_rowNumber < 0 || column->m_isTouched) continue;
        if (!next || column->m_rowNumber < next->m_rowNumber) next = column;
    }
    return next;
}

void CCeRuGameMode::initShow() {
    m_isOver = false;
    m_columns.clear();
    m_holder->removeAllChildren();
    m_columnLayer = tf::Node::create();
    m_holder->addChild(m_columnLayer);

    const tf::Size win = winSize();
    for (int i = 0; i < kColumns; ++i) {
        CColorRow* column =
            CColorRow::create(getColumnWidth(), win.height, kTilesPerColumn, kVertical);
        if (!column) return;
        column->setBlockTouchCall(tf::CallFuncN::create([this](tf::Node* n) { _onBlockTouch(n); }));
        m_columnLayer->addChild(column);
        m_columns.push_back(column);
    }

    m_startHint = zok_CreateSprite("isCnbegin.png");
    m_startHint->runAction(tf::RepeatForever::create(tf::Sequence::create(
        tf::MoveBy::create(0.5f, {0.f, -5.f}), tf::DelayTime::create(0.1f),
        tf::MoveBy::create(0.5f, {0.f, 5.f}), tf::DelayTime::create(0.1f), nullptr)));
    m_holder->addChild(m_startHint);

    tf::Sprite* plate = zok_CreateSprite("numberbg.png");
    const tf::Size& plateSize = plate->getContentSize();
    plate->setPosition(win.width * 0.5f, win.height - plateSize.height * 0.5f);
    plate->setOpacity(kPlateOpacity);
    m_holder->addChild(plate, kPlateOrder);
    m_scoreLabel = zokUILabel::create("fonts/num1.png", 17, 25, '"');
    if (m_scoreLabel) {
        m_scoreLabel->setString("0");
        m_scoreLabel->setPosition(plateSize.width * 0.5f, plateSize.height * 0.5f);
        plate->addChild(m_scoreLabel);
    }
    CKeyHelp::showIn(m_holder, "tiles", {win.width * 0.5f, win.height - 160.f});

    // Has to be read before the loop below, since renumber paints the targets with it.
    m_targetColor = getConfigColor();

    for (int i = 0; i < kColumns; ++i) {
        CColorRow* column = m_columns[i];
        column->setPosition(win.width / 4.f * static_cast<float>(i), 0.f);
        if (i == 0) {
            // Taps on the start column are ignored by its number, so its tiles keep listening
            // and it plays like any other once it comes round again.
            paintAll(column, "main_yellow.png");
            column->m_isTouched = true;
            column->m_rowNumber = -1;
        } else {
            // On entry, slots 1 to 5 get numbers 0 to 4; the start column gets 5 when it first
            // wraps.
            renumber(column);
        }
    }

    // Sets the hint at the middle of the first playable target: in a window 960 high a tile is
    // 239, so target position 2 gives 478 + 119.5 = 597.5.
    const float tileHeight = win.height / 4.f - 1.f;
    m_startHint->setPosition(
        180.f, tileHeight * static_cast<float>(m_columns[1]->getTargetPos()) + tileHeight * 0.5f);
    m_startHint->setVisible(true);
}

void CCeRuGameMode::renumber(CColorRow* column) {
    column->setTargetColor(m_targetColor);
    column->setNoTargetColor(tf::Color3B::WHITE);
    // Clearing both touch fields makes a returning column count as unplayed, so it can score again
    // and can be missed again.
    column->m_isTouched = false;
    column->m_touchCount = 0;
    column->m_rowNumber = m_nextIndex++;
}

void CCeRuGameMode::_onBeginBtn() {
    m_startHint->setVisible(false);
    for (CColorRow* column : m_columns) step(column);
}

void CCeRuGameMode::step(CColorRow* column) {
    column->runAction(tf::Sequence::create(
        tf::MoveBy::create(m_stepTime, {-winSize().width / 4.f, 0.f}),
        tf::CallFuncN::create([this](tf::Node* n) { _onBlockMoveEnd(n); }), nullptr));
}

void CCeRuGameMode::_onBlockTouch(tf::Node* node) {
    auto* column = dynamic_cast<CColorRow*>(node);
    // This check comes before the start below, so tapping the start column doesn't set the board
    // moving.
    if (!column || m_isOver || column->m_rowNumber == -1) return;
    // The hint's visibility doubles as the "not started yet" flag; _onBeginBtn hides it, so the
    // march starts once.
    if (m_startHint && m_startHint->isVisible()) _onBeginBtn();

    if (column->m_touchedIndex != column->getTargetPos()) {
        m_isOver = true;
        for (CColorRow* c : m_columns) c->setBlockTouchCall(nullptr);
        column->spalshTarget(1.5f, 8);
        if (zokUISpriteEx* tile = column->getItemAtPos(column->m_touchedIndex)) {
            if (CSingleton<CGameDataMgr>::getInstance()->getIsChangeBlockColor()) {
                tile->setColor({255, 0, 0});
            } else {
                CColorRow::showTileImage(tile, "main_red.png");
            }
        }
        _onGameOver();
        return;
    }
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    // Tapping the same target again still plays music but adds no point.
    if (column->m_touchCount <= 1) {
        ++m_score;
        if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_score));
    }
}

void CCeRuGameMode::_onBlockMoveEnd(tf::Node* node) {
    auto* column = dynamic_cast<CColorRow*>(node);
    if (!column || m_isOver) return;
    const float x = column->getPositionX();
    const float width = getColumnWidth();
    // With a window 640 wide, the column from slot 1 goes 160, 0, -160 and is judged there, since
    // -160 is below -159. The one-unit gap also absorbs small rounding errors in the moves.
    if (x < -width) {
        if (!column->m_isTouched) {
            _onGameOver();
            column->setPositionX(x + kMissNudge);
            // Moves the layer instead of the columns, so their spacing is kept. With x = -160 and
            // width = 159 the missed column is nudged to -157, and the layer shifts by 158,
            // leaving it at 1, just inside the left edge.
            m_columnLayer->runAction(tf::MoveBy::create(0.2f, {x + 2.f * width, 0.f}));
            column->spalshTarget(1.5f, 8);
            return;
        }
        // Only the start column's first wrap gets here; renumber then gives it an ordinary number.
        if (column->m_rowNumber == -1) paintAll(column, "whiteBlock.png");
        // The new target is drawn before renumber, which colours whichever tile is the target.
        column->randTarget(false);
        renumber(column);
        // Slot 5, at 800 for a window 640 wide. The step below follows at once, keeping it one
        // step behind the column ahead.
        column->setPositionX(winSize().width / 4.f * 5.f);
    }
    step(column);
}

void CCeRuGameMode::_onGameOver() {
    m_isOver = true;
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    // Also drops the pending _onBlockMoveEnd calls, since each is part of a column's action
    // sequence.
    for (CColorRow* column : m_columns) column->stopAllActions();
    scheduleOnce([this](float dt) { _toEndScene(dt); }, kEndDelay, kEndKey);
}

void CCeRuGameMode::_toEndScene(float) {
    ResultHandOff{kMode, "", "ceru", static_cast<float>(m_score), std::nullopt}.replace(this);
}
