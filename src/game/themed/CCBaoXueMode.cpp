/*
 * Runs a tile board under falling snow on which targets freeze over. The first tap starts a chain
 * of two timers: the first shows the sign and hands over to the second, which freezes one row per
 * tick until stopTimers cancels it. A row's ice is recorded twice, as its user data and as a
 * tagged child; freezeRow sets both and removeIce clears both, so they must change together. Taps
 * reach breakIce before CThemedMode sees them, and onCycleBlock judges each row when the board
 * cycles it.
 */
#include "game/themed/CCBaoXueMode.h"

#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/themed/CHazardEffects.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

const char* const kTipKey = "_ShowTipText";
const char* const kIceKey = "_onBingBaoEvent";
const char* const kSnow = "snowParticle.plist";
constexpr int kSnowOrder = 10;
constexpr int kTipOrder = 20;
constexpr float kEventInterval = 2.f;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_6.png";
    rules.pickImage2 = "bk_t_83.png";
    rules.judgement = CThemedMode::Judgement::Direct;
    rules.playId = CCBaoXueMode::kMode;
    rules.resultMode = CCBaoXueMode::kMode;
    rules.recordKey = "baoxue";
    rules.resultBackground = tf::Color4B{36, 197, 212, 255};
    return rules;
}

// Snow falling from just above the window, gone once it has fallen.
tf::ParticleSystem* makeSnow() {
    tf::ParticleSystem* snow = tf::ParticleSystem::create(kSnow);
    if (!snow) return nullptr;
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    snow->setPosition(win.width * 0.5f, win.height + 50.f);
    snow->setAutoRemoveOnFinish(true);
    return snow;
}

}  // namespace

CCBaoXueMode::CCBaoXueMode() : CThemedMode(rules()) {}

CCBaoXueMode* CCBaoXueMode::create() {
    return finishCreate(new CCBaoXueMode());
}

void CCBaoXueMode::initLook() {
    if (tf::ParticleSystem* snow = makeSnow()) addChild(snow, kSnowOrder);
}

void CCBaoXueMode::onBoardBuilt() {
    // The sign is made once and reused if a board is built again. Stopping its actions before the
    // reset keeps an unfinished animation from moving it afterwards.
    if (!m_tipSprite) {
        m_tipSprite = zok_CreateSprite("tsn_t_4.png");
        addChild(m_tipSprite, kTipOrder);
    }
    m_tipSprite->stopAllActions();
    m_tipSprite->setPosition(perVec2(0.5f, 0.5f));
    m_tipSprite->setVisible(false);
}

void CCBaoXueMode::onFirstTap() {
    schedule([this](float dt) { _ShowTipText(dt); }, kEventInterval, kTipKey);
}

void CCBaoXueMode::_ShowTipText(float) {
    // The timer was scheduled as a repeating one, so it must cancel itself here to run once. The
    // first freeze comes one interval later, 4 s after the first tap.
    unschedule(kTipKey);
    schedule([this](float dt) { _onBingBaoEvent(dt); }, kEventInterval, kIceKey);
    CHazardEffects::floatTipAway(m_tipSprite, true);
}

void CCBaoXueMode::_onBingBaoEvent(float) {
    if (!m_board) return;
    // Picks index 3 or 4. If that row is missing, touched or already frozen, freezeRow refuses it
    // and this tick passes without new ice.
    freezeRow(m_board->getTargetAtIndex(3 + tf::Random::random(0, 1)));
}

tf::Sprite* CCBaoXueMode::getIce(const CColorRow* row) {
    // The cast holds only while nothing but freezeRow stores user data on these rows.
    return row ? static_cast<tf::Sprite*>(row->getUserData()) : nullptr;
}

bool CCBaoXueMode::freezeRow(CColorRow* row) {
    if (!row || getIce(row) || row->m_isTouched) return false;
    const zokUISpriteEx* tile = row->getTargetNode();
    if (!tile) return false;
    tf::Sprite* ice = zok_CreateSprite("IceBlock.png");
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // Centres the ice in the target's column, in the row's own coordinates: with a window 640 wide
    // and target position 2, x is 320 + 80 = 400.
    ice->setPosition(win.width / 4.f * static_cast<float>(row->getTargetPos()) + win.width / 8.f,
                     win.height / 8.f);
    ice->setScale(4.f);
    const tf::Size& iceSize = ice->getContentSize();
    const tf::Size& tileSize = tile->getContentSize();
    // Scales the ice to the tile's size as drawn: a tile 100 wide at scale 1.5 under ice 300 wide
    // gives 0.5. The check avoids dividing by zero for an empty picture.
    if (iceSize.width > 0.f && iceSize.height > 0.f) {
        // It drops onto the tile and ends up covering exactly that tile.
        ice->runAction(tf::ScaleTo::create(0.1f, tileSize.width * tile->getScaleX() / iceSize.width,
                                           tileSize.height * tile->getScaleY() / iceSize.height));
    }
    ice->setTag(kIceTag);
    row->setUserData(ice);
    row->addChild(ice, kIceOrder);
    CSingleton<CMusicManager>::getInstance()->playEffect("music/newBest.mp3");
    return true;
}

// A row without ice passes through unchanged, so onCycleBlock can call this without checking; the
// row itself must not be null.
void CCBaoXueMode::removeIce(CColorRow* row) {
    if (tf::Node* ice = row->getChildByTag(kIceTag)) ice->removeFromParent();
    row->setUserData(nullptr);
}

void CCBaoXueMode::onBlockTouch(tf::Node* node) {
    auto* row = dynamic_cast<CColorRow*>(node);
    const bool rightColumn = row && !m_isGameOver && row->m_rowNumber != -1 &&
                             row->m_touchedIndex == row->getTargetPos();
    // Returning here keeps the tap from CThemedMode, so it earns no score. A tap on the wrong
    // column of a frozen row still goes through to it.
    if (rightColumn && getIce(row)) {
        breakIce(row);
        return;
    }
    // A row already played: no second note, no score.
    if (rightColumn && row->m_touchCount > 1) return;
    CThemedMode::onBlockTouch(node);
}

void CCBaoXueMode::breakIce(CColorRow* row) {
    CSingleton<CMusicManager>::getInstance()->playEffect("music/broken.mp3");
    removeIce(row);
    burstOnTarget(row, "bombParticle.plist");
    // The black tile is back as it was: breaking the ice is not playing the tile.
    row->restoreTarget();
}

void CCBaoXueMode::onCorrectTap(CColorRow*, CColorRow*) {
    // Quick taps can arrive mid-pop. Both scales are absolute, so a pop cut off at 1.1 still runs
    // to 1.2 and settles at 1.
    m_scoreLabel->stopAllActions();
    m_scoreLabel->runAction(tf::Sequence::create(tf::ScaleTo::create(0.1f, 1.2f),
                                                 tf::ScaleTo::create(0.1f, 1.f), nullptr));
}

void CCBaoXueMode::onCycleBlock() {
    if (!m_board) return;
    CColorRow* row = m_board->getCycleTarget();
    if (!row) return;
    // The ice goes before any early return, so that a cycled row doesn't carry it into its next
    // use.
    removeIce(row);
    if (row->m_rowNumber == -1) return;
    if (row->m_isTouched && row->m_touchCount != 0) return;
    m_board->m_stopCycle = true;
    // The missed row flashes even if the game is already over, but ending the game and doBack run
    // only when it isn't.
    row->spalshTarget(1.5f, 8);
    if (!m_isGameOver) {
        _doGameOver();
        m_board->doBack();
    }
}

void CCBaoXueMode::stopTimers() {
    unschedule(kTipKey);
    unschedule(kIceKey);
}

void CCBaoXueMode::decorateResult(CGameFinishedScene* result) {
    if (tf::ParticleSystem* snow = makeSnow()) result->addItem(snow, kSnowOrder);
}
