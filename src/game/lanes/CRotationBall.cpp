/*
 * Keeps a queue of concentric spinning rings, of which only the front one has its calls set and so
 * answers taps. initGame, run on each entry, fills the queue and resets score, bar and spin. A tap
 * comes back as onRight or onError; the first one starts the drain, and addNewBall then bursts the
 * front ring, adds a tiny one at the back and moves the others up a place. When the bar runs low,
 * or a wrong tap finds it empty, endIn stops play and doGameOver follows after a delay.
 */
#include "game/lanes/CRotationBall.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/host/CPlatformDelegate.h"
#include "game/lanes/CBallTable.h"
#include "game/lanes/CCShake.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIProgressBar.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

const char* const kTimeKey = "updateTime";
const char* const kEndKey = "doGameOver";
constexpr float kTick = 0.1f;
constexpr float kEndDelay = 1.f;
// Below this the bar counts as run dry.
constexpr float kDryBar = 5.f;
constexpr float kMinSpinTime = 1.2f;
constexpr float kSpinTimeStep = 0.05f;
constexpr float kShakeTime = 0.3f;
constexpr float kShakeStrength = 10.f;
constexpr int kVibrateMs = 100;
constexpr int kRandomPickOrder = 10000;
constexpr int kIconOrder = 2;
constexpr int kScoreOrder = 11;
constexpr int kTipOrder = 100;
const tf::Color3B kGrey{128, 128, 128};

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

}  // namespace

// The balls take the touches, not the scene.
CRotationBall::CRotationBall() : CMiniGame(kMode) {
    m_enableTouch = false;
}

CRotationBall* CRotationBall::create() {
    return tf::createWith(new CRotationBall(), [](CRotationBall* scene) { return scene->init(); });
}

bool CRotationBall::init() {
    if (!CMiniGame::init()) return false;
    XingXing::showRandomPick(this, kRandomPickOrder, "cai_22.png", "bk_t_99.png");
    setSceneBgColor(tf::Color4B::WHITE);
    const tf::Size win = winSize();

    tf::Sprite* icon = zok_CreateSprite("ball.png");
    icon->setColor(kGrey);
    icon->setPosition(win.width * 0.35f, win.height - icon->getContentSize().height * 0.8f);
    addChild(icon, kIconOrder);

    m_timeBar = zokUIProgressBar::create("numBgCandle2.png", "numBgCandle.png");
    // The game cannot run without its bar, so init fails here; a missing score label is tolerated
    // wherever it is used.
    if (!m_timeBar) return false;
    m_timeBar->setPercentage(100.f);
    m_timeBar->setScaleY(icon->getScaleY());
    m_timeBar->setPosition(icon->getPositionX() + 110.f, icon->getPositionY());
    addChild(m_timeBar, kIconOrder);

    m_scoreLabel = zok_CreateRedScoreLabel();
    if (m_scoreLabel) {
        m_scoreLabel->setPosition(icon->getPosition());
        addChild(m_scoreLabel, kScoreOrder);
    }

    m_tipPanel = zok_CreateTipPanel("ts_bg_1.png", "tsn_t_8.png");
    m_tipPanel->setPosition(win.width * 0.5f, win.height * 0.7f);
    addChild(m_tipPanel, kTipOrder);

    m_decoration = tf::Node::create();
    addChild(m_decoration);
    return true;
}

void CRotationBall::onEnter() {
    CMiniGame::onEnter();
    CPlatformDelegate::doEventByName("mode_zhuanquan");
    initGame();
}

void CRotationBall::onExit() {
    unschedule(kTimeKey);
    CMiniGame::onExit();
}

// Spin time, ball count and spin direction must be set before the rings are made, since addRing
// reads all three.
void CRotationBall::initGame() {
    m_score = 0;
    m_isOver = false;
    m_spinTime = kStartSpinTime;
    m_ballCount = 6;
    // An even chance for the first ring's direction; addRing flips it after each ring, so
    // neighbours turn opposite ways.
    m_reverseSpinNext = tf::Random::lrand48() % 100 < 50;
    if (m_scoreLabel) m_scoreLabel->setString("0");
    m_tipPanel->setVisible(true);
    m_timeBar->setPercentage(100.f);

    for (CBallTable* ring : m_rings) ring->removeFromParent();
    m_rings.clear();

    const tf::Size win = winSize();
    m_decoration->removeAllChildren();
    for (int i = 0; i < 4; ++i) {
        tf::Sprite* table = zok_CreateSprite("table.png");
        table->setScale(2.f);
        // The four tables alternate between left and right and climb: 0.1, 0.37, 0.64 and 0.91 of
        // the window height.
        table->setPosition(i % 2 == 0 ? 120.f : 360.f, (0.1f + 0.27f * i) * win.height);
        m_decoration->addChild(table);
    }
    for (const float scale : m_ringScales) addRing(scale);
    listenToFrontRing();
}

CBallTable* CRotationBall::addRing(float scale) {
    CBallTable* ring = CBallTable::create();
    // On failure nothing is queued and the spin direction is not flipped, so the next ring still
    // turns opposite to the last one added.
    if (!ring || !ring->initWithCount(m_ballCount)) return nullptr;
    const tf::Size win = winSize();
    ring->setPosition(win.width * 0.5f, win.height * 0.5f);
    ring->setScale(scale);
    const float turn = m_reverseSpinNext ? -360.f : 360.f;
    // One full turn takes m_spinTime seconds. The value is fixed when the ring is made, so a later
    // cut speeds up only newer rings.
    ring->runAction(tf::RepeatForever::create(tf::RotateBy::create(m_spinTime, turn)));
    m_reverseSpinNext = !m_reverseSpinNext;
    addChild(ring);
    m_rings.push_back(ring);
    return ring;
}

// Must run again whenever the front of the queue changes, or taps on the new front ring would be
// ignored.
void CRotationBall::listenToFrontRing() {
    if (m_rings.empty()) return;
    m_rings.front()->setErrorCall(tf::CallFunc::create([this] { onError(); }));
    m_rings.front()->setRightCall(tf::CallFunc::create([this] { onRight(); }));
}

void CRotationBall::silenceFrontRing() {
    if (m_rings.empty()) return;
    m_rings.front()->setErrorCall(nullptr);
    m_rings.front()->setRightCall(nullptr);
}

void CRotationBall::startDraining() {
    // The visible tip panel marks a game without a tap so far. Hiding it makes later calls return
    // here, so the drain is scheduled once per game.
    if (!m_tipPanel->isVisible()) return;
    m_tipPanel->setVisible(false);
    schedule([this](float dt) { updateTime(dt); }, kTick, kTimeKey);
}

void CRotationBall::changeBar(float by) {
    // The bar stays within 0 and 100: at 98, a gain of 5 stops at 100.
    m_timeBar->setPercentage(std::clamp(m_timeBar->getPercentage() + by, 0.f, 100.f));
}

void CRotationBall::endIn(float delay) {
    m_isOver = true;
    // The rings stay on screen during the delay, so the front one is silenced to keep late taps
    // from scoring or ending the game again.
    silenceFrontRing();
    unschedule(kTimeKey);
    scheduleOnce([this](float dt) { doGameOver(dt); }, delay, kEndKey);
}

void CRotationBall::onRight() {
    startDraining();
    ++m_score;
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_score));
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    addNewBall();
    changeBar(kRightGain);
}

void CRotationBall::onError() {
    startDraining();
    // Tested before this tap's loss is taken, so the wrong tap that empties the bar does not
    // itself end the game. The next drain tick does, or another wrong tap that comes first.
    if (m_timeBar->getPercentage() <= 0.f) {
        endIn(kEndDelay);
    } else {
        zok_PlayEffect("music/tileDrop.mp3");
        doScreenShake();
        addNewBall();
    }
    changeBar(-kWrongLoss);
}

void CRotationBall::updateTime(float dt) {
    if (m_timeBar->getPercentage() > kDryBar) {
        changeBar(-kDrain * dt);
        return;
    }
    endIn(kEndDelay);
    // The rings wait 0.3 s, swell for 0.18 and shrink for 0.3, which is 0.78 s in all and fits
    // into the one-second end delay.
    for (CBallTable* ring : m_rings) {
        ring->runAction(tf::Sequence::create(tf::DelayTime::create(0.3f),
                                             tf::ScaleTo::create(0.18f, 1.5f),
                                             tf::ScaleTo::create(0.3f, 0.001f), nullptr));
    }
}

void CRotationBall::addNewBall() {
    if (m_rings.empty()) return;
    CBallTable* burst = m_rings.front();
    m_rings.pop_front();
    // The burst ring stays visible for another 0.3 s; without its calls and with its balls
    // disabled, it cannot be answered twice.
    burst->setErrorCall(nullptr);
    burst->setRightCall(nullptr);
    burst->runAction(
        tf::Sequence::create(tf::ScaleTo::create(0.3f, 1.6f), tf::RemoveSelf::create(), nullptr));
    for (zokUISpriteEx* ball : burst->getAllBall()) {
        ball->setEnabled(false);
        ball->runAction(tf::FadeOut::create(0.3f));
    }

    // Each answer, right or wrong, makes the next ring spin a little faster, until the time per
    // turn is down to about 1.2 s.
    if (m_spinTime > kMinSpinTime) m_spinTime -= kSpinTimeStep;
    // Queued before the loop below, so that the new ring grows from almost nothing to the scale of
    // the last place.
    addRing(0.01f);
    size_t i = 0;
    for (CBallTable* ring : m_rings) {
        // Scales belong to places in the queue, not to rings: with the old front gone, each ring
        // takes the scale of the place before its own.
        if (i < m_ringScales.size()) ring->runAction(tf::ScaleTo::create(0.2f, m_ringScales[i]));
        ++i;
    }
    listenToFrontRing();
}

void CRotationBall::doScreenShake() {
    runAction(tf::Sequence::create(CCShake::create(kShakeTime, kShakeStrength),
                                   tf::CallFunc::create([this] { setPosition(0.f, 0.f); }),
                                   nullptr));
    CPlatformDelegate::doShake(kVibrateMs);
}

// Reached through the timer set in endIn, which has already stopped the drain and silenced the
// front ring, so the score is final here.
void CRotationBall::doGameOver(float) {
    unschedule(kTimeKey);
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    ResultHandOff{kMode, "", "xuanmu", static_cast<float>(m_score), std::nullopt}.replace(this);
}
