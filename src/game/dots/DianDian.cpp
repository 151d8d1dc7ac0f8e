/*
 * Runs a shooting game as one scene: init builds the scrolling picture, puts the dot and the
 * ground inside it, and adds the first ball to the scene itself. The first tap starts update,
 * which in each frame either lets the waiting dot sink or tests the flying dot against the front
 * ball. scoreHit then returns the dot, adds the points and brings the next ball. m_shotInFlight
 * switches between the two phases and blocks taps. Because the dot and the balls have different
 * parents, their positions are compared in window coordinates.
 */
#include "game/dots/DianDian.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"

namespace {

const char* const kDifficultyKey = "Dchuji";
const char* const kPicture = "dian_1.jpg";
const char* const kBurst = "kuai_0.plist";
constexpr float kScrollTime = 20.f;
constexpr float kScrollOverlap = 10.f;
// The dot sinks 0.35 points in each frame of 1/60 s.
constexpr float kSinkPerSecond = 0.35f * 60.f;
constexpr float kShotSpeed = 1000.f;
constexpr float kTopMargin = 50.f;
constexpr float kSwing = 210.f;
constexpr int kScoreOrder = 100;
constexpr int kBallOrder = 0;
constexpr int kPointsOrder = 101;
constexpr int kBurstOrder = 200;

const tf::Color3B kColours[] = {{255, 255, 0}, {0, 255, 0}, {0, 0, 255},   {255, 0, 0},
                                {255, 0, 255}, {0, 0, 0},   {255, 127, 0}, {166, 166, 166}};

tf::Color3B randomColour() {
    return kColours[tf::Random::random(0, 7)];
}

tf::Vec2 centreOnWindow(const tf::Node* node) {
    const tf::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

}  // namespace

DianDian::DianDian() : CMiniGame(kMode) {}

DianDian* DianDian::create() {
    return tf::createWith(new DianDian(), [](DianDian* scene) { return scene->init(); });
}

// create has already run init when the mode key is copied, so init cannot depend on m_modeKey. The
// score starts from 0 again, and the difficulty is read afresh from storage.
CMiniGame* DianDian::createAgain() const {
    DianDian* again = create();
    if (again) again->m_modeKey = m_modeKey;
    return again;
}

tf::Color3B DianDian::colour(int index) {
    // The mask wraps the index into 0 to 7, which needs a table of exactly eight entries: 9 gives
    // entry 1 and -1 gives entry 7.
    return kColours[index & 7];
}

bool DianDian::init() {
    if (!CSceneEx::init()) return false;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("diandian.plist");
    m_difficulty = tf::UserDefault::getInstance()->getIntegerForKey(kDifficultyKey);
    if (m_difficulty == 1 || m_difficulty == 2)
        showRandomPick("cai_28.png", "bk_t_105.png",
                       m_difficulty == 1 ? "moshi_d_11.png" : "moshi_d_21.png");

    m_background = zok_CreateSprite(kPicture);
    m_background->setPosition(perVec2(0.5f, 0.5f));
    addChild(m_background);
    addScrollingCopies();

    m_scoreLabel = zokUILabel::create("dian_5.png", 45, 57, '0');
    if (m_scoreLabel) {
        m_scoreLabel->setString("." + std::to_string(m_score));
        m_scoreLabel->setPosition(perVec2(0.5f, 0.9f));
        addChild(m_scoreLabel, kScoreOrder);
    }

    addDaqiu();

    m_dot = zok_CreateSprite("dian_3.png");
    m_dot->setPosition(dotStart());
    m_dot->setColor(randomColour());
    m_background->addChild(m_dot);

    m_hint = zok_CreateTipPanel("ts_bg_1.png", "tsn_t_12.png");
    m_hint->setPosition(perVec2(0.5f, 0.5f));
    m_hint->runAction(tf::RepeatForever::create(tf::Sequence::create(
        tf::MoveBy::create(0.5f, {0.f, 10.f}), tf::MoveBy::create(0.5f, {0.f, -10.f}), nullptr)));
    addChild(m_hint);

    m_ground = zok_CreateSprite("dian_4.png");
    m_ground->setAnchorPoint({0.5f, 0.f});
    m_ground->setPosition(perVec2(0.5f, 0.f, m_background));
    m_background->addChild(m_ground);
    return true;
}

// Two more copies of the picture inside it scroll down for ever, overlapping by a few points
// so that no seam shows.
void DianDian::addScrollingCopies() {
    const float h = m_background->getContentSize().height;
    // With a picture 960 high the copies fall 48 points a second. The second goes from 960 to 0 in
    // its first round, then from 950 to -10, so from then on it lies 10 points over the first.
    const float starts[] = {0.f, h};
    const float restarts[] = {0.f, h - kScrollOverlap};
    for (int i = 0; i < 2; ++i) {
        tf::Sprite* copy = zok_CreateSprite(kPicture);
        copy->setAnchorPoint({0.f, 0.f});
        copy->setPosition(0.f, starts[i]);
        copy->runAction(tf::RepeatForever::create(
            tf::Sequence::create(tf::MoveBy::create(kScrollTime, {0.f, -h}),
                                 tf::Place::create({0.f, restarts[i]}), nullptr)));
        m_background->addChild(copy);
    }
}

tf::Vec2 DianDian::dotStart() const {
    const tf::Size& size = m_background->getContentSize();
    return {size.width * 0.5f, size.height * 0.5f - 90.f};
}

void DianDian::addDaqiu() {
    tf::Sprite* ball = zok_CreateSprite("dian_2.png");
    m_ballSpeed = tf::Random::random(10, 20);
    const float fx = static_cast<float>(tf::Random::random(3, 7)) / 10.f;
    tf::Vec2 target;
    ball->setTag(kNormal);
    if (m_difficulty == 1) {
        ball->setPosition(perVec2(fx, 1.f, m_background));
        ball->setScale(2.f / 3.f);
        target = perVec2(0.5f, 0.71875f);
    } else {
        const float u = static_cast<float>(tf::Random::random(50, 220));
        ball->setPosition(perVec2(fx, 0.9f, m_background));
        ball->setScale(static_cast<float>(tf::Random::random(1, 2)) / 3.f);
        if (m_score >= 21 && tf::Random::random(1, 4) == 3) ball->setTag(kDouble);
        target = perVec2(0.5f, u / 800.f + 0.5f);
    }
    target.x += tf::Random::random(1, 2) == 1 ? -kSwing : kSwing;
    ball->runAction(tf::JumpTo::create(0.45f, target, -100.f, 1));
    // The wait of 0.5 s outlasts the 0.45 s jump, so the swing does not start while the jump is
    // still setting the position.
    ball->runAction(
        tf::Sequence::create(tf::DelayTime::create(0.5f),
                             tf::CallFunc::create([this, ball] { runActionMove(ball); }), nullptr));
    addChild(ball, kBallOrder);
    m_balls.push_back(ball);
    ball->setColor(randomColour());
}

void DianDian::runActionMove(tf::Sprite* ball) {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    const float cx = win.width * 0.5f;
    // On a window 800 high this returns the ball's own height; otherwise the distance from the
    // middle is scaled by win.height / 800. At 960, a ball at 690 swings at 732.
    const float y = win.height * ((ball->getPositionY() - win.height * 0.5f) / 800.f + 0.5f);
    // A speed of 10 gives 0.71 s a sweep and 20 gives 1.43 s, so a larger m_ballSpeed means a
    // slower ball.
    const float sweep = static_cast<float>(m_ballSpeed) / 14.f;
    const float first = ball->getPositionX() > cx ? -kSwing : kSwing;
    ball->runAction(tf::RepeatForever::create(
        tf::Sequence::create(tf::MoveTo::create(sweep, {cx + first, y}),
                             tf::MoveTo::create(sweep, {cx - first, y}), nullptr)));
}

bool DianDian::TouchBegin(tf::Touch*, tf::Event*) {
    // A missed shot leaves m_shotInFlight set, which keeps taps out after the game has ended that
    // way without m_isOver.
    if (m_shotInFlight || m_isOver) return false;
    m_hint->setVisible(false);
    if (!m_started) {
        m_started = true;
        scheduleUpdate();
    }
    m_shotInFlight = true;
    // The time follows from the distance, so the speed stays 1000 points a second: on a picture
    // 960 high the dot starts at 390 and covers 570 points in 0.57 s.
    const float d = m_background->getContentSize().height - m_dot->getPositionY();
    m_dot->runAction(tf::MoveBy::create(d / kShotSpeed, {0.f, d}));
    return false;
}

// Merges the children's boxes first, then applies the factors and the node's own scale to the
// merged size, leaving the corner where it was. A childless node 90 wide at scale 1/3 with fx 1
// gives a width of 30.
tf::Rect DianDian::getBoundingBoxNode(const tf::Node* node, float fx, float fy) {
    tf::Rect box(node->convertToWorldSpace({0.f, 0.f}), node->getContentSize());
    for (const tf::Node* child : node->getChildren())
        box = box.unionWithRect(getBoundingBoxNode(child, 1.f, 1.f));
    box.size.width *= fx * node->getScaleX();
    box.size.height *= fy * node->getScaleY();
    return box;
}

// A hit is tested before the top edge, and scoring puts the dot back at its start, so a shot that
// hits in its last stretch does not end the game in the same frame.
void DianDian::update(float dt) {
    if (!m_isOver) {
        if (!m_shotInFlight) {
            sink(dt);
        } else if (!m_balls.empty()) {
            checkHit(m_balls.front());
        }
    }
    if (m_isOver) return;
    if (m_dot->getPositionY() > m_background->getContentSize().height - kTopMargin) {
        unscheduleUpdate();
        if (!getResultRequested()) GameOver();
    }
}

void DianDian::sink(float dt) {
    m_dot->setPositionY(m_dot->getPositionY() - kSinkPerSecond * dt);
    if (!getBoundingBoxNode(m_dot, 1.f, 1.f).intersectsRect(getBoundingBoxNode(m_ground, 1.f, 1.f)))
        return;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    m_dot->stopAllActions();
    // Hidden but kept in the scene, because the delayed GameOver runs as an action of the dot. For
    // the same reason the old actions are stopped before that one is started.
    m_dot->setOpacity(0);
    burstAt(m_dot->getPosition());
    m_isOver = true;
    m_dot->runAction(tf::Sequence::create(tf::DelayTime::create(0.5f),
                                          tf::CallFunc::create([this] { GameOver(); }), nullptr));
    unscheduleUpdate();
}

// Hits are measured between the centres of the ball and the dot, whatever their sizes.
void DianDian::checkHit(tf::Sprite* ball) {
    // The first hit on a double ball needs just overlapping boxes and scores nothing; the new tag
    // sends the next hit to the distance test below.
    if (ball->getTag() == kDouble) {
        if (!getBoundingBoxNode(ball, 1.f, 1.f).intersectsRect(getBoundingBoxNode(m_dot, 1.f, 1.f)))
            return;
        CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
        ball->setTag(kDoubleHitOnce);
        returnDot();
        return;
    }
    const tf::Vec2 b = centreOnWindow(ball);
    const tf::Vec2 d = centreOnWindow(m_dot);
    const float ballWidth = ball->getContentSize().width;
    // Content widths leave the scale out, so balls drawn at 1/3 and 2/3 have the same reach. With
    // a dot 40 wide and a ball 120 wide the centres must be closer than 0.85 * (20 + 60) = 68.
    if (b.distance(d) >= 0.85f * (m_dot->getContentSize().width / 2.f + ballWidth / 2.f)) return;
    int points = 5;
    // For that ball, a sideways gap under 120 / 6 = 20 scores 3 and a wider one 1.
    if (ball->getTag() == kNormal) points = std::fabs(b.x - d.x) < ballWidth / 6.f ? 3 : 1;
    scoreHit(ball, points);
}

void DianDian::scoreHit(tf::Sprite* ball, int points) {
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    burstAt(m_dot->getPosition());
    if (zokUILabel* label = zokUILabel::create("shuzi_jia.png", 20, 23, '.')) {
        label->setString("." + std::to_string(points));
        label->setColor(tf::Color3B::BLACK);
        label->setPosition(m_background->convertToNodeSpace(ball->getPosition()) +
                           tf::Vec2{0.f, 50.f});
        label->runAction(tf::Sequence::create(tf::MoveBy::create(0.5f, {0.f, 30.f}),
                                              tf::RemoveSelf::create(), nullptr));
        m_background->addChild(label, kPointsOrder);
    }
    returnDot();
    // Raised before addDaqiu, which reads it: a hit that takes 20 to 21 already lets the next ball
    // be a double one outside difficulty 1.
    m_score += points;
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_score));
    // The pointer leaves m_balls before the node is removed, so the list does not hold a ball that
    // may be gone.
    std::erase(m_balls, ball);
    ball->removeFromParentAndCleanup(true);
    addDaqiu();
}

void DianDian::returnDot() {
    m_shotInFlight = false;
    // Ends the shot's MoveBy, which would otherwise go on moving the dot away from its start.
    m_dot->stopAllActions();
    m_dot->setPosition(dotStart());
}

void DianDian::burstAt(const tf::Vec2& at) {
    tf::ParticleSystem* burst = tf::ParticleSystem::create(kBurst);
    if (!burst) return;
    burst->setPosition(at);
    burst->setScale(0.5f);
    burst->setAutoRemoveOnFinish(true);
    m_background->addChild(burst, kBurstOrder);
}

void DianDian::GameOver() {
    char key[64];
    // Joins the prefix and the mode, as in "Dian_Dchuji"; a mode too long for the buffer would be
    // cut, not overrun it.
    std::snprintf(key, sizeof key, "Dian_%s", m_modeKey.c_str());
    handOffResult({getLocalString(m_modeKey), key, m_score, true});
}
