/*
 * Runs rounds in which two sprites cross paths until their boxes meet. onRestart builds the
 * sprites and waits; the first tap calls onNewRound and turns on update, which tests the boxes
 * every frame. From then on the small runner's own action sequence drives the game, calling
 * onNewRound again at the end of its run. A hit stops that sequence, shuts off updates and taps,
 * and hands the score to the result screen after a delay. The left and right pointers are null
 * until the first round, so a jump may only follow it.
 */
#include "game/bridge/CJumpMode.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/Touch.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

namespace {

const char* const kEndKey = "_onGameScene";
// Seconds between the hit and the result screen, in which the burst can play.
constexpr float kEndDelay = 2.f;
// Runners start this far outside the window.
constexpr float kOutside = 100.f;
constexpr int kBackgroundOrder = 10;
constexpr int kRandomPickOrder = 100;
constexpr float kTipScale = 1.7f;
const tf::Color4B kSky{174, 228, 230, 255};

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

}  // namespace

CJumpMode* CJumpMode::create() {
    return tf::createWith(new CJumpMode(), [](CJumpMode* scene) { return scene->init(); });
}

// Takes the position as the sprite's centre: a 40 by 60 sprite at scale 1 standing at (100, 400)
// gives a box from (80, 370) to (120, 430). Rotation is left out, so a spinning jump does not
// change the box's size.
tf::Rect CJumpMode::runnerBox(const tf::Sprite* runner) {
    const tf::Size& size = runner->getContentSize();
    const float w = size.width * runner->getScaleX();
    const float h = size.height * runner->getScaleY();
    const tf::Vec2& at = runner->getPosition();
    return {{at.x - w * 0.5f, at.y - h * 0.5f}, {w, h}};
}

bool CJumpMode::init() {
    if (!CGameBase::init()) return false;
    XingXing::showRandomPick(this, kRandomPickOrder, "cai_16.png", "bk_t_93.png");
    showBackground("yidatiao_1.png", false);
    // Works on m_background, so it has to come after showBackground.
    reorderChild(m_background, kBackgroundOrder);
    setSceneBgColor(kSky);
    return true;
}

void CJumpMode::onRestart() {
    m_speed = kStartSpeed;
    listenToTouches(false);
    m_score = 0;
    showScore(0);
    const tf::Size win = winSize();
    m_ground = zok_CreateSprite("yidatiao_2.png");
    m_ground->setPosition(240.f, 350.f);
    m_gameLayer->addChild(m_ground);
    // The ground's top edge, as its position is its centre: a ground 40 high at y 350 gives 370. A
    // runner stands on it with its centre half its own height above.
    m_lineY = m_ground->getPositionY() + m_ground->getContentSize().height * 0.5f;

    m_bigFigure = zok_CreateSprite("yidatiao_4.png");
    m_smallFigure = zok_CreateSprite("yidatiao_3.png");
    m_bigFigure->setPosition(-kOutside, m_lineY + m_bigFigure->getContentSize().height * 0.5f);
    m_smallFigure->setPosition(win.width + kOutside,
                               m_lineY + m_smallFigure->getContentSize().height * 0.5f);
    m_gameLayer->addChild(m_bigFigure);
    m_gameLayer->addChild(m_smallFigure);

    m_tipPanel = zok_CreateTipPanel("ts_bg_2.png", "tsn_t_5.png", kTipScale);
    m_tipPanel->setPosition(win.width * 0.5f, win.height * 0.83f - 150.f);
    m_gameLayer->addChild(m_tipPanel);
    m_started = false;
    m_isOver = false;
    // Counted when the board is set up, before the first tap, so a game left unplayed counts too.
    GameData::getInstance()->addPlayTimesOnce(kMode);
}

bool CJumpMode::TouchBegin(tf::Touch* touch, tf::Event*) {
    if (m_isOver) return false;
    // The first tap only starts the game: it plays no note and makes nobody jump. onNewRound comes
    // before scheduleUpdate so that the runners are placed and moving when the first collision
    // test runs.
    if (!m_started) {
        m_started = true;
        onNewRound();
        scheduleUpdate();
        m_tipPanel->setVisible(false);
        return false;
    }
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    const float x = touch->getLocation().x;
    const float middle = winSize().width * 0.5f;
    // The flag allows one jump per side and crossing; without it a second tap would add another
    // rise to the one under way. A tap exactly on the middle line plays its note but moves neither
    // runner.
    if (x < middle && !m_leftJumped) {
        m_leftJumped = true;
        jump(m_leftFigure, 720.f);
    } else if (x > middle && !m_rightJumped) {
        m_rightJumped = true;
        jump(m_rightFigure, -720.f);
    }
    return false;
}

// Spins and hops at once over the same 0.6 seconds: up for 0.3, down for 0.3 by the same height,
// so the runner lands back on the line. A spin of 720 is two full turns, which leaves it upright
// again; the sign sets the direction.
void CJumpMode::jump(tf::Sprite* runner, float spin) {
    const float h = runner == m_bigFigure ? kBigJump : kSmallJump;
    const float half = kJumpTime * 0.5f;
    runner->runAction(
        tf::Spawn::create(tf::RotateBy::create(kJumpTime, spin),
                          tf::Sequence::create(tf::MoveBy::create(half, {0.f, h}),
                                               tf::MoveBy::create(half, {0.f, -h}), nullptr)));
}

void CJumpMode::onNewRound() {
    m_leftJumped = false;
    m_rightJumped = false;
    // m_score counts crossings begun, while the label shows those survived: the first round shows
    // 0 and leaves 1, the second shows 1 and leaves 2. A hidden small runner has been hit, so
    // nothing is counted for it.
    if (m_smallFigure->isVisible()) {
        showScore(m_score);
        ++m_score;
    }
    // Even odds: 0 to 49 of 0 to 99 put the big runner on the left.
    m_bigFromLeft = tf::Random::lrand48() % 100 < 50;
    const float width = winSize().width;
    const float leftX = -kOutside;
    const float rightX = width + kOutside;
    m_leftFigure = m_bigFromLeft ? m_bigFigure : m_smallFigure;
    m_rightFigure = m_bigFromLeft ? m_smallFigure : m_bigFigure;
    // The step is added before the run, so the first crossing goes at 320 rather than 300, and the
    // tenth and later ones at 500.
    m_speed = std::min(m_speed + m_speedStep, m_speedMax);
    // In a window 480 wide the path is 680, which takes 2.125 seconds at speed 320 and 1.36 at
    // 500.
    const float duration = (width + 2.f * kOutside) / m_speed;
    for (tf::Sprite* runner : {m_leftFigure, m_rightFigure}) {
        const bool fromLeft = runner == m_leftFigure;
        // A jump begun late in the last crossing may still be running. Left alone, it would go on
        // moving and turning the runner after the reset below.
        runner->stopAllActions();
        runner->setRotation(0.f);
        runner->setPosition(fromLeft ? leftX : rightX,
                            m_lineY + runner->getContentSize().height * 0.5f);
        // The run is a move by, so a jump's move adds to it.
        tf::Vec2 run{fromLeft ? rightX - leftX : leftX - rightX, 0.f};
        // Both runners cover the same distance in the same time, so only one of them carries the
        // call for the next round. With it on both, each crossing would start two rounds.
        if (runner == m_smallFigure) {
            runner->runAction(tf::Sequence::create(tf::MoveBy::create(duration, run),
                                                   tf::CallFunc::create([this] { onNewRound(); }),
                                                   nullptr));
        } else {
            runner->runAction(tf::MoveBy::create(duration, run));
        }
    }
}

void CJumpMode::update(float) {
    checkCollision();
}

void CJumpMode::checkCollision() {
    if (!runnerBox(m_bigFigure).intersectsRect(runnerBox(m_smallFigure))) return;
    // Also drops the pending call of onNewRound, which would otherwise start another crossing
    // after the game is over. The big runner keeps going.
    m_smallFigure->stopAllActions();
    m_smallFigure->setVisible(false);
    // Without the particle file there is no burst, but the game still ends.
    if (tf::ParticleSystem* burst = tf::ParticleSystem::create("jumpParticle.plist")) {
        burst->setScale(0.625f);
        burst->setPosition(m_smallFigure->getPosition());
        burst->setAutoRemoveOnFinish(true);
        m_gameLayer->addChild(burst);
    }
    _doGameOver();
}

void CJumpMode::_doGameOver() {
    m_isOver = true;
    // The boxes may overlap for many frames, and each further test would end the game again.
    unscheduleUpdate();
    stopListeningToTouches();
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    scheduleOnce([this](float dt) { _onGameScene(dt); }, kEndDelay, kEndKey);
}

void CJumpMode::_onGameScene(float) {
    // The crossing that was hit is already in m_score, so one comes off: a hit in the third
    // crossing finds 3 and reports 2, the number on the label.
    ResultHandOff{kMode, "", "yidatiao", static_cast<float>(m_score - 1), std::nullopt}.replace(
        this);
}
