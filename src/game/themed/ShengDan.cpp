/*
 * Runs a countdown whose bar hangs on a candle picture, while the score plate shows the row
 * number. initLook() builds the candle and bar and remembers where the plate stood; onBoardBuilt()
 * lowers the plate from that point. applyTileLook() changes two switches in shared singletons, and
 * the destructor sets them back.
 */
#include "game/themed/ShengDan.h"

#include <algorithm>

#include "engine/scene/Sprite.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

constexpr int kCandleOrder = 12;
constexpr float kCandleLeftOfPlate = 90.f;
constexpr float kPlateDrop = 80.f;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_31.png";
    rules.pickImage2 = "bk_t_108.png";
    rules.pickImage3 = "cdn_t_72.png";
    rules.pickAtConstruction = true;
    rules.startSpeed = ShengDan::kStartSpeed;
    rules.borrowsTileLook = true;
    // Counted with its mode number, as every game is.
    rules.playId = ShengDan::kMode;
    rules.resultMode = ShengDan::kMode;
    rules.recordKey = "CaiSezidong";
    rules.resultBackground = tf::Color4B{36, 197, 212, 255};
    return rules;
}

}  // namespace

ShengDan::ShengDan() : CStepClockMode(rules()) {}

// Both singletons outlive the mode, so without this reset rows built later would still draw random
// target pictures.
ShengDan::~ShengDan() {
    // The colourful targets are this mode's alone; the player's colour-tile choice comes back.
    GameData::getInstance()->setColorSuijiCaise(false);
    CSingleton<CGameDataMgr>::getInstance()->setIsChangeBlockColor(m_savedLook.colourTiles);
}

ShengDan* ShengDan::create() {
    return finishCreate(new ShengDan());
}

bool ShengDan::init() {
    if (!CStepClockMode::init()) return false;
    // initLook() returns nothing, so a bar that could not be made shows up here as null and fails
    // the creation.
    return m_timeBar != nullptr;
}

void ShengDan::initLook() {
    showBackground("syn_bg_3.jpg", true);
    // Saved before the plate is moved. onBoardBuilt() works from this value, so building twice
    // lowers the plate by 80 in total, not 160.
    m_platePos = m_scoreBar->getPosition();
    m_candle = zok_CreateSprite("candlefire2.png");
    m_candle->setPosition(m_platePos.x - kCandleLeftOfPlate, m_platePos.y);
    addChild(m_candle, kCandleOrder);
    m_timeBar = zokUIProgressBar::create("numBgCandle2.png", "numBgCandle.png");
    if (!m_timeBar) return;
    const tf::Size& candle = m_candle->getContentSize();
    m_timeBar->setAnchorPoint({0.f, 0.5f});
    m_timeBar->setPosition(candle.width * 0.9f, candle.height * 0.5f);
    m_timeBar->setPercentage(100.f);
    m_candle->addChild(m_timeBar, -1);
}

void ShengDan::applyTileLook() {
    // The switches work as a pair: CColorRow::setTargetColor() picks random pictures only while
    // colour tiles are off.
    GameData::getInstance()->setColorSuijiCaise(true);
    CSingleton<CGameDataMgr>::getInstance()->setIsChangeBlockColor(false);
}

void ShengDan::onBoardBuilt() {
    CStepClockMode::onBoardBuilt();
    m_scoreBar->setPosition(m_platePos.x, m_platePos.y - kPlateDrop);
    m_scoreLabel->setString("0");
}

void ShengDan::onCorrectTap(CColorRow* tapped, CColorRow* current) {
    CStepClockMode::onCorrectTap(tapped, current);
    // With 3.0 s left a tile gives 3.3; with 4.9 the sum of 5.2 is cut to 5.0.
    m_timeLeft = std::min(m_timeLeft + kTimePerTile, kTimeCap);
}

void ShengDan::showClock() {
    m_scoreLabel->setString(std::to_string(m_curRowNumber));
}
