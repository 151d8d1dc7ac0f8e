/*
 * Runs one game on a moving board of tile rows. init() builds the screen, and onGameStart() puts a
 * new board into it and wires the board's callbacks back to the scene. A tap arrives in
 * onBlockTouch(), from which a mode may call judgeTapOnDueRow(); a row leaving the window arrives
 * in onCycleBlock(). A loss on either path goes through _doGameOver(), which cuts off touches,
 * stops the board and schedules doGoOoverScene(). m_curRowNumber decides which row is due, and
 * m_board can be null before a game or after the hand-off, so code that may run then tests it
 * first.
 */
#include "game/modes/CGameBaseMode.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/modes/XingXing.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUISpriteEx.h"
#include "game/ui/zokUiGlobalData.h"

namespace {

const tf::Color3B kGreen{0, 255, 0};
const tf::Color3B kRed{255, 0, 0};
constexpr float kOverlayHeight = 200.f;
constexpr uint8_t kOverlayOpacity = 155;
constexpr int kScoreBarOrder = 10;
constexpr int kScoreLabelOrder = 20;
constexpr int kRandomPickOrder = 100;
constexpr float kGameOverDelay = 1.f;
constexpr float kBannerDelay = 0.5f;

// A kit label made with the given shared colour and size.
tf::Label* makeLabel(const tf::Color3B& colour, float size) {
    // zok_CreateLabel() receives only the text, so the colour and size must be set on the shared
    // kit before it is called.
    zokUiGlobalData* kit = zokUiGlobalData::getInstance();
    kit->setLabelColor(colour);
    kit->setLabelFontSize(size);
    return zok_CreateLabel("");
}

}  // namespace

CGameBaseMode* CGameBaseMode::create() {
    return tf::createWith(new CGameBaseMode(), [](CGameBaseMode* scene) { return scene->init(); });
}

CGameBaseMode::~CGameBaseMode() = default;

bool CGameBaseMode::init() {
    if (!CSceneEx::init()) return false;
    GameData::getInstance()->setColorSuijiTo(true);
    const tf::Size win = tf::Director::getInstance()->getWinSize();

    m_background = zok_CreateSprite("whiteBlock.png");
    const tf::Size& backSize = m_background->getContentSize();
    // The picture is stretched to 110% of the window on both axes and centred: in a window 640
    // wide it becomes 704 wide, 32 over on either side. A picture without a size is left unscaled,
    // which avoids a division by zero.
    if (backSize.width > 0.f && backSize.height > 0.f) {
        m_background->setScale(win.width * 1.1f / backSize.width,
                               win.height * 1.1f / backSize.height);
    }
    m_background->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(m_background);

    // The board gets a layer of its own, so a restart can drop it by emptying the layer while the
    // labels, hint and overlay stay.
    m_boardLayer = tf::Node::create();
    addChild(m_boardLayer);

    m_infoLabel = makeLabel(kGreen, 40.f);
    m_infoLabel->setPosition(240.f, 600.f);
    m_infoLabel->setVisible(false);
    addChild(m_infoLabel);

    m_startHint = zok_CreateSprite("isCnbegin.png");
    // One round lasts 1.2 s (0.5 + 0.1 + 0.5 + 0.1). The two moves cancel out, so the hint does
    // not drift however long it repeats.
    m_startHint->runAction(tf::RepeatForever::create(tf::Sequence::create(
        tf::MoveBy::create(0.5f, {0.f, -5.f}), tf::DelayTime::create(0.1f),
        tf::MoveBy::create(0.5f, {0.f, 5.f}), tf::DelayTime::create(0.1f), nullptr)));
    addChild(m_startHint);

    m_scoreBar = zok_CreateScorePlate(m_scoreLabel, kScoreLabelOrder);
    const tf::Size& barSize = m_scoreBar->getContentSize();
    addChild(m_scoreBar, kScoreBarOrder);
    // onGameStart() writes to this label without a null check, so init() has to fail when the
    // plate did not supply one.
    if (!m_scoreLabel) return false;

    m_overlay = tf::LayerColor::create({0, 0, 0, kOverlayOpacity}, win.width, kOverlayHeight);
    if (!m_overlay) return false;
    // Half the bar's height and the full overlay height are taken off the bar's centre, so the
    // overlay hangs directly below the bar. With a bar 80 high centred at 760, y is 760 - 40 - 200
    // = 520 and the top edge lies at 720.
    m_overlay->setPosition(0.f,
                           m_scoreBar->getPositionY() - barSize.height * 0.5f - kOverlayHeight);
    m_overlay->setVisible(false);
    addChild(m_overlay);
    m_overlayTitle = makeLabel(kRed, 38.f);
    m_overlayTitle->setPosition(240.f, 150.f);
    m_overlay->addChild(m_overlayTitle);
    m_overlayText = makeLabel(kGreen, 29.f);
    m_overlayText->setAlignment(tf::TextHAlignment::CENTER);
    m_overlayText->setMaxLineWidth(440.f);
    m_overlayText->setPosition(240.f, 75.f);
    m_overlay->addChild(m_overlayText);
    // Construction leaves the kit's label setting at the overlay text's.
    return true;
}

void CGameBaseMode::onEnter() {
    CSceneEx::onEnter();
    onGameStart();
    // The field is read directly here, so a mode must set it before the scene is entered;
    // overriding getShowBanner() has no effect on this test.
    if (m_showBanner) scheduleOnce([this](float dt) { onShowBanner(dt); }, kBannerDelay, "banner");
}

void CGameBaseMode::onGameStart() {
    GameData::getInstance()->setColorSuijiTo(true);
    m_boardLayer->removeAllChildren();
    // Emptying the layer gives up the old board, so the pointer is cleared at once. If create()
    // fails below, it stays null and the other methods see that there is no board.
    m_board = nullptr;
    m_curRowNumber = 0;
    m_isGameOver = false;

    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_board = CColorMoveView::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                     m_tilesPerRow, m_visibleRows);
    if (!m_board) return;
    m_board->m_speed = static_cast<float>(m_startSpeed);

    int firstColumn = 0;
    const auto& rows = m_board->getAllRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        CColorRow* row = rows[i];
        row->setBlockTouchCall(
            tf::CallFuncN::create([this](tf::Node* node) { onBlockTouch(node); }));
        if (i == 0) {
            // -1 marks the start row: it can never be the due row, since counting begins at 0, and
            // onCycleBlock() lets it leave without a loss.
            row->m_rowNumber = -1;
        } else if (i == 1) {
            // The target is drawn before its column is read, because the start hint is placed over
            // that column further down.
            row->randTarget(false);
            firstColumn = row->getTargetPos();
        }
    }
    m_board->setOnCycleCall(tf::CallFunc::create([this] { onCycleBlock(); }));
    m_board->setOnCycleFinishedCall(tf::CallFunc::create([this] { onCycleBlockFinished(); }));
    m_boardLayer->addChild(m_board);

    const float columnWidth = win.width / static_cast<float>(m_tilesPerRow);
    // The hint is centred on the first target. With a window 640 wide, 4 tiles and column 2, x is
    // 160 * 2.5 = 400. The height factor 0.375 is 1.5 / 4, the middle of the second row when four
    // rows are visible.
    m_startHint->setPosition(columnWidth * (firstColumn + 0.5f), win.height * 0.375f);
    m_startHint->setVisible(true);
    m_overlayText->setString("0");
    m_scoreLabel->setString("0");
}

void CGameBaseMode::onBlockTouch(tf::Node*) {}

void CGameBaseMode::onCycleBlock() {
    if (!m_board) return;
    CColorRow* row = m_board->getCycleTarget();
    // A row already played, or the start row, passes here without stopping the cycle.
    if (!row || row->m_isTouched || row->m_rowNumber == -1) return;
    // The row went past untouched: it stays where it is and blinks.
    m_board->m_stopCycle = true;
    row->spalshTarget(1.5f, 8);
    // The flag keeps a row that leaves after the game has ended from running the sequence again.
    // m_board is used once more after _doGameOver(), so an override must not clear it.
    if (!m_isGameOver) {
        _doGameOver();
        m_board->doBack();
    }
}

void CGameBaseMode::onCycleBlockFinished() {}

// This form is the virtual one, and both kinds of loss in this class call it. A mode that needs
// extra steps at the end has to override it; declaring just the form with a sound would not be
// reached from here.
void CGameBaseMode::_doGameOver() {
    _doGameOver("");
}

void CGameBaseMode::_doGameOver(const std::string& errorSound) {
    m_isGameOver = true;
    if (m_board) {
        // With the callbacks gone, a tap during the delay before doGoOoverScene() can no longer
        // score or lose a second time.
        for (CColorRow* row : m_board->getAllRows()) row->setBlockTouchCall(nullptr);
        m_board->stopGame();
    }
    CSingleton<CMusicManager>::getInstance()->doPlayError(errorSound);
    scheduleOnce([this](float dt) { doGoOoverScene(dt); }, kGameOverDelay, "doGoOoverScene");
}

void CGameBaseMode::doGoOoverScene(float) {}

// Searches the rows by number, since a row's place in the list does not tell which one is due.
CColorRow* CGameBaseMode::getCurRow() const {
    if (!m_board) return nullptr;
    for (CColorRow* row : m_board->getAllRows()) {
        if (row->m_rowNumber == m_curRowNumber) return row;
    }
    return nullptr;
}

void CGameBaseMode::onShowBanner(float) {
    CPlatformDelegate::setBannerVisible(true);
}

void CGameBaseMode::undoTouch(CColorRow* row) {
    row->setUnEffectiveTarget();
    row->m_isTouched = false;
    row->m_touchCount = 0;
}

void CGameBaseMode::showWrongTile(CColorRow* row, CColorRow* current) {
    zokUISpriteEx* tile = row->getItemAtPos(row->m_touchedIndex);
    if (!tile) {
        if (current) current->setVisible(false);
        return;
    }
    if (CSingleton<CGameDataMgr>::getInstance()->getIsChangeBlockColor()) {
        tile->setColor(kRed);
    } else {
        tile->setSpriteFrame(zok_GetSpriteFrame("main_red.png"));
    }
}

void CGameBaseMode::loseOnWrongTile(CColorRow* tapped, CColorRow* current) {
    if (current->m_rowNumber != -1) current->spalshTarget(1.5f, 8);
    showWrongTile(tapped, current);
    _doGameOver();
}

// The due row is fetched once, before scoring. scoreDueRow() may advance m_curRowNumber, as
// CTimeLimitMode does, so calling getCurRow() again afterwards would mark the following row as
// played.
void CGameBaseMode::judgeTapOnDueRow(CColorRow* tapped) {
    CColorRow* current = getCurRow();
    if (!current) return;
    switch (tapped->touchIsEffective(current)) {
        case CColorRow::kTooEarly:
            if (tapped->m_touchCount <= 1) undoTouch(tapped);
            break;
        case CColorRow::kHit:
            if (!scoreDueRow(tapped, current)) break;
            current->setEffectiveTarget();
            // This flag is what onCycleBlock() checks: without it, a row that was hit would count
            // as missed when it leaves the window.
            current->m_isTouched = true;
            current->m_touchCount = 1;
            if (tapped != current && tapped->m_touchCount <= 1) undoTouch(tapped);
            break;
        case CColorRow::kMiss:
            loseOnWrongTile(tapped, current);
            break;
        default:
            break;
    }
}

bool CGameBaseMode::scoreDueRow(CColorRow*, CColorRow* current) {
    // Relies on the count before judgeTapOnDueRow() sets it to 1: a count of 0 or 1 is accepted,
    // and 2 is a repeated tap that no longer counts.
    return current->m_touchCount <= 1;
}

void CGameBaseMode::handOffResult(ResultHandOff handOff) {
    // The reference held by the closure keeps the scene alive until the afterwards step has run,
    // even if the result screen has replaced it by then. The mode's own step is moved into the
    // closure first, because the field it came from is overwritten.
    tf::RefPtr<CGameBaseMode> game(this);
    handOff.afterwards = [game, modeAfterwards = std::move(handOff.afterwards)] {
        game->m_boardLayer->removeAllChildren();
        game->m_board = nullptr;
        if (modeAfterwards) modeAfterwards();
    };
    handOff.replace(this);
}

void CGameBaseMode::showRandomPick(const std::string& image1, const std::string& image2,
                                   const std::string& image3) {
    XingXing::showRandomPick(this, kRandomPickOrder, image1, image2, image3);
}
