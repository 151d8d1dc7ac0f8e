/*
 * Plays one round as a chain of timed steps, each started by the end of the one before. A touch
 * grows the stick, its release drops it, and _onBangRotateEnd decides between rolling across and
 * falling. Success slides the world left and reuses the old pillar as the next target; failure
 * hands over the score after a short delay. m_ready guards the chain: it is cleared when a touch
 * is accepted and set again only when the new pillar has stopped.
 */
#include "game/bridge/CJinGuBang.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/data/GameData.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

namespace {

const char* const kGrowKey = "_changeBangLength";
const char* const kFailKey = "onFaild";
constexpr float kBallInset = 4.f;
constexpr float kFallTime = 0.25f;
constexpr float kRollTime = 0.5f;
constexpr float kSlideTime = 0.2f;
constexpr float kNewPillarTime = 0.1f;
constexpr float kFailDelay = 1.f;
constexpr int kRandomPickOrder = 100;

int randomBelow(int range) {
    return static_cast<int>(tf::Random::lrand48() % range);
}

// The fixed colour also keeps randomBelow from being given a range of 0.
tf::Color3B randomSetColour() {
    const auto& colours = CSingleton<CGameBlockColorConfig>::getInstance()->getTopColors();
    if (colours.empty()) return {64, 160, 220};
    return colours[static_cast<size_t>(randomBelow(static_cast<int>(colours.size())))];
}

tf::LayerColor* makePillar(float width, const tf::Color3B& colour) {
    return tf::LayerColor::create({colour.r, colour.g, colour.b, 255}, width,
                                  CJinGuBang::kPillarHeight);
}

float rightEdge(const tf::Node* pillar) {
    return pillar->getPositionX() + pillar->getContentSize().width;
}

}  // namespace

// Both edges count as a miss. With a gap of 100 and a pillar 50 wide, 100 is Short, 101 to 149
// land, and 150 is Long.
CJinGuBang::Landing CJinGuBang::landing(float gap, float nextWidth, float length) {
    if (length <= gap) return Landing::Short;
    if (length >= gap + nextWidth) return Landing::Long;
    return Landing::OnPillar;
}

CJinGuBang* CJinGuBang::create() {
    return tf::createWith(new CJinGuBang(), [](CJinGuBang* scene) { return scene->init(); });
}

bool CJinGuBang::init() {
    if (!CGameBase::init()) return false;
    XingXing::showRandomPick(this, kRandomPickOrder, "cai_17.png", "bk_t_94.png");
    showBackground("scene1.jpg", true);
    return true;
}

float CJinGuBang::getGap() const {
    return m_nextPillar->getPositionX() - rightEdge(m_pillar);
}

void CJinGuBang::onRestart() {
    m_score = 0;
    showScore(0);
    listenToTouches(true);
    const tf::Size win = tf::Director::getInstance()->getWinSize();

    const tf::Color3B colour = randomSetColour();
    // The first pillar is 60 to 149 wide and the second stands at 240, so the first gap lies
    // between 91 and 180.
    m_pillar = makePillar(static_cast<float>(60 + randomBelow(90)), colour);
    m_nextPillar = makePillar(static_cast<float>(30 + randomBelow(70)), colour);
    if (!m_pillar || !m_nextPillar) return;
    m_pillar->setPosition(0.f, 0.f);
    m_nextPillar->setPosition(240.f, 0.f);
    m_gameLayer->addChild(m_pillar);
    m_gameLayer->addChild(m_nextPillar);

    m_ball = zok_CreateSprite("jingubangBall.png");
    const tf::Size& ball = m_ball->getContentSize();
    m_ball->setPosition(rightEdge(m_pillar) - ball.width * 0.5f - kBallInset,
                        kPillarHeight + ball.height * 0.5f);
    m_ball->setColor(randomSetColour());
    m_gameLayer->addChild(m_ball);

    m_stick = tf::LayerColor::create({0, 0, 0, 255}, kStickWidth, 1.f);
    // The anchor at the middle of the bottom has to count, because the stick is placed by its foot
    // and falls by turning around it.
    m_stick->setIgnoreAnchorPointForPosition(false);
    m_stick->setAnchorPoint({0.5f, 0.f});
    m_stick->setVisible(false);
    m_gameLayer->addChild(m_stick);
    m_ready = true;

    if (tf::ParticleSystem* glitter = tf::ParticleSystem::create("jingubangParticle.plist")) {
        glitter->setPosition(win.width * 0.5f, win.height + 150.f);
        glitter->setScale(0.75f);
        glitter->setAutoRemoveOnFinish(true);
        m_gameLayer->addChild(glitter);
    }

    m_tipPanel = zok_CreateTipPanel("ts_bg_1.png", "tsn_t_6.png");
    m_tipPanel->setPosition(240.f, win.height * 0.83f - 150.f);
    m_gameLayer->addChild(m_tipPanel);
    GameData::getInstance()->addPlayTimesOnce(kMode);
}

bool CJinGuBang::TouchBegin(tf::Touch*, tf::Event*) {
    if (m_tipPanel) m_tipPanel->setVisible(false);
    // Refusing the touch keeps its release from reaching TouchEnded, so a stick already falling is
    // not dropped a second time.
    if (!m_ready) return false;
    m_ready = false;
    m_stick->stopAllActions();
    m_stick->setPosition(rightEdge(m_pillar) - kStickWidth * 0.5f, kPillarHeight + 1.f);
    m_stick->setContentSize({kStickWidth, 1.f});
    m_stick->setRotation(0.f);
    m_stick->setVisible(true);
    schedule([this](float dt) { _changeBangLength(dt); }, 0.f, kGrowKey);
    return true;
}

void CJinGuBang::_changeBangLength(float dt) {
    const tf::Size& size = m_stick->getContentSize();
    m_stick->setContentSize({size.width, size.height + kGrowth * dt});
}

void CJinGuBang::TouchEnded(tf::Touch*, tf::Event*) {
    // Growth stops before the fall, so the length that _onBangRotateEnd reads is the one at
    // release.
    unschedule(kGrowKey);
    m_stick->runAction(tf::Sequence::create(tf::RotateTo::create(kFallTime, 90.f),
                                            tf::CallFunc::create([this] { _onBangRotateEnd(); }),
                                            nullptr));
}

void CJinGuBang::_onBangRotateEnd() {
    const float length = m_stick->getContentSize().height;
    const float ballHalf = m_ball->getContentSize().width * 0.5f;
    const bool across =
        landing(getGap(), m_nextPillar->getContentSize().width, length) == Landing::OnPillar;
    // On success the ball stops as far inside the next pillar's right edge as it stood on the old
    // one. With right edges at 100 and 300 and a ball 40 wide, it goes from 76 to 300 - 20 - 4 =
    // 276, a step of 200. On a miss it rolls the length of the stick.
    m_stepDistance =
        across ? rightEdge(m_nextPillar) - ballHalf - kBallInset - m_ball->getPositionX() : length;
    m_ball->runAction(tf::Sequence::create(
        tf::MoveBy::create(kRollTime, {m_stepDistance, 0.f}),
        tf::CallFunc::create([this, across] { across ? _onBallMoveEnd() : _onFaild(); }), nullptr));
}

void CJinGuBang::_onBallMoveEnd() {
    ++m_score;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    showScore(m_score);
    // Sliding back by the same step returns the ball to its old x and puts the reached pillar's
    // right edge where the last one was.
    const tf::Vec2 slide{-m_stepDistance, 0.f};
    for (tf::Node* node : {static_cast<tf::Node*>(m_pillar), static_cast<tf::Node*>(m_stick),
                           static_cast<tf::Node*>(m_nextPillar)}) {
        node->runAction(tf::MoveBy::create(kSlideTime, slide));
    }
    m_ball->runAction(tf::Sequence::create(tf::MoveBy::create(kSlideTime, slide),
                                           tf::CallFunc::create([this] { _updateRoundEnd(); }),
                                           nullptr));
}

void CJinGuBang::_updateRoundEnd() {
    m_stick->setVisible(false);
    std::swap(m_pillar, m_nextPillar);
    const float width = static_cast<float>(30 + randomBelow(100));
    // A slide still running on this pillar would pull against the moves started below.
    m_nextPillar->stopAllActions();
    m_nextPillar->setContentSize({width, kPillarHeight});
    // The width is at most 129 and the random part at most 199, so the pillar stops at 152 or
    // further right. The current pillar's right edge stays at its first value, at most 149, so the
    // two do not overlap.
    const float to = 480.f - width - static_cast<float>(randomBelow(200));
    m_nextPillar->runAction(tf::Sequence::create(
        tf::Place::create({480.f, 0.f}), tf::MoveTo::create(kNewPillarTime, {to, 0.f}),
        tf::CallFunc::create([this] { _onGameRoundEnd(); }), nullptr));
}

void CJinGuBang::_onGameRoundEnd() {
    // Waits for the pillar to stop because getGap reads its position.
    m_ready = true;
}

void CJinGuBang::_onFaild() {
    m_stick->runAction(tf::RotateTo::create(0.17f, 180.f));
    m_ball->runAction(tf::MoveBy::create(0.2f, {10.f, -300.f}));
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    // The fall takes 0.2 s, so the delay lets it be seen before the result replaces the scene.
    // m_ready is still false, so no touch starts a new stick meanwhile.
    scheduleOnce([this](float dt) { onFaild(dt); }, kFailDelay, kFailKey);
}

void CJinGuBang::onFaild(float) {
    ResultHandOff{kMode, "", "gunzi", static_cast<float>(m_score), std::nullopt}.replace(this);
}
