/*
 * Runs a tap game in which balls shot up at a turning disc stay on it as pins. init builds the
 * disc, the starting pins and a queue of waiting balls; a tap moves the next ball up, and on
 * arrival onCollisionSp lets pinShotBall swap it for a pin and refill the queue, or failShot end
 * the game. Two 0.1 s ticks run the clock and the bar from the first tap on. m_score is both the
 * score and the index of the next ball in m_queuedBalls. The lists hold plain pointers to nodes in
 * the scene tree, so an entry is cleared before its node is removed.
 */
#include "game/dots/Dian.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

// Store key of the difficulty number. The default m_modeKey has the same text but is a separate
// value: it picks the title and the result key, not the difficulty.
const char* const kDifficultyKey = "chuji";
const char* const kBall = "chazheng_3.png";
const char* const kStick = "chazheng_4.png";
constexpr float kStickLength = 200.f;
constexpr float kStickWidth = 4.f;
// The disc sits this far above the board's centre; the sticks hang from its centre.
constexpr float kDiscRise = 108.f;
constexpr float kQueueGap = 50.f;
constexpr float kShotTime = 0.1f;
constexpr float kTick = 0.1f;
// Clock and bar are tuned together: 6 on the clock matches a full bar and 1 an empty one, so 50
// ticks of kBarPerTick drain 100. A pin's 2 s are 20 ticks, which is the 40 of kBarRefill. Change
// one and the others must follow.
constexpr float kFullTime = 6.f;
constexpr float kRefill = 2.f;
constexpr float kBarRefill = 40.f;
constexpr float kBarPerTick = 2.f;
constexpr int kTopOrder = 100;
constexpr int kCoverOrder = 1000;
const tf::Color3B kDiscColour{31, 191, 255};
const tf::Color3B kStartStickColour{161, 189, 210};
// The disc turns faster after 10, 20 and 30 s of play: seconds per turn from then on.
struct SpeedUp {
    float after;
    float from;
    float to;
};
// Each `from` equals the `to` of the row before, and the first equals the initial m_rotatePeriod.
// updateTime relies on this chain to take each step once and in order.
constexpr SpeedUp kSpeedUps[] = {{10.f, 5.f, 4.5f}, {20.f, 4.5f, 4.f}, {30.f, 4.f, 3.5f}};

// Waiting balls are placed in the board's space and pinned balls in their stick's turning space,
// so positions can be compared only after both are converted to the window's.
tf::Vec2 centreOnWindow(const tf::Node* node) {
    const tf::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

std::string dotted(int n) {
    return "." + std::to_string(n);
}

}  // namespace

Dian::Dian() : CMiniGame(kMode) {}

Dian* Dian::create() {
    return tf::createWith(new Dian(), [](Dian* scene) { return scene->init(); });
}

// create() reads the difficulty from the store again, but m_modeKey is set from outside after
// creation and has to be copied, or the new round would report under the default key.
CMiniGame* Dian::createAgain() const {
    Dian* again = create();
    if (again) again->m_modeKey = m_modeKey;
    return again;
}

tf::Color3B Dian::yanse(int index) {
    switch (index) {
        case 0:
            return {252, 80, 88};
        case 1:
            return {240, 83, 236};
        case 2:
            return {98, 136, 255};
        default:
            return {49, 191, 95};
    }
}

// With a single-colour tile the index is ignored and every ball gets the tile's colour; the index
// still travels with the ball through the queue.
tf::Color3B Dian::ballColour(int colourIndex) const {
    return m_multiColour ? yanse(colourIndex) : getConfigColor();
}

tf::Vec2 Dian::centre() const {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    return {win.width * 0.5f, win.height * 0.5f};
}

// The far end of a stick at rotation 0. At scale 1 this is 108 - 200, so 92 below the centre; at
// scale 0.7 it is 108 - 140, so 32 below.
tf::Vec2 Dian::landingPoint() const {
    const tf::Vec2 c = centre();
    return {c.x, c.y + kDiscRise - kStickLength * m_scale};
}

bool Dian::init() {
    if (!CSceneEx::init()) return false;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("dian.plist");
    m_difficulty = tf::UserDefault::getInstance()->getIntegerForKey(kDifficultyKey);
    if (m_difficulty == 1 || m_difficulty == 2)
        showRandomPick("cai_30.png", "bk_t_107.png",
                       m_difficulty == 1 ? "moshi_d_11.png" : "moshi_d_21.png");

    const tf::Color3B tile = getConfigColor();
    // These two greys select the four-colour palette instead of being used as ball colours.
    m_multiColour = tile == tf::Color3B{11, 11, 11} || tile == tf::Color3B{42, 42, 42};
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // Wide windows get smaller pieces: 768 x 1024 gives 0.75 and so scale 0.7, while 640 x 1136
    // gives about 0.56 and scale 1. Set before any piece is built, since all sizes depend on it.
    // It holds one of these two constants, which is why later code can compare it exactly.
    m_scale = win.width / win.height > 0.7f ? 0.7f : 1.f;

    m_board = tf::LayerColor::create(tf::Color4B::WHITE, win.width, win.height);
    addChild(m_board);
    const tf::Vec2 c = centre();
    const tf::Vec2 hub{c.x, c.y + kDiscRise};

    m_disc = zok_CreateSprite("chazheng_2.png");
    m_disc->setPosition(hub);
    m_disc->setColor(kDiscColour);
    m_disc->setScale(m_scale);
    m_board->addChild(m_disc, kTopOrder);

    m_scoreLabel = zokUILabel::create("chazheng_6.png", 48, 67, '0');
    if (m_scoreLabel) {
        m_scoreLabel->setString(dotted(m_score));
        m_scoreLabel->setPosition(hub);
        m_scoreLabel->setScale(m_scale);
        m_board->addChild(m_scoreLabel, kTopOrder);
    }

    // One pin per 45 degrees, shifted by up to 14 either way, so neighbours stay at least 45 - 28
    // = 17 degrees apart. Their tags are 0 to 7, and they get no lifetime, so they stay for the
    // whole game.
    for (int i = 0; i < kStartPins; ++i) {
        tf::Sprite* ball = makeBall(0, i, 0, {});
        ball->setColor(kDiscColour);
        makePin(kStartStickColour, ball, 0,
                45.f * static_cast<float>(i) + static_cast<float>(tf::Random::random(-14, 14)));
    }

    const float below = m_scale == 0.7f ? -50.f : -100.f;
    // The balls are numbered 1 to 4 and tagged 9 to 12, clear of the starting pins' tags.
    // m_queueColours[0] belongs to the ball that is shot next.
    for (int k = 0; k < kWaitingBalls; ++k) {
        m_queueColours[k] = tf::Random::random(0, 3);
        makeWaitingBall(m_queueColours[k], k + 1, 9 + k,
                        {c.x, c.y + below - kQueueGap * static_cast<float>(k + 1)});
    }

    tf::Sprite* barBack = zok_CreateSprite("tiao_2.png");
    barBack->setPosition(perVec2(0.5f, 0.95f, m_board));
    m_board->addChild(barBack, kCoverOrder);
    m_timeBar = zokUIProgressBar::create("tiao_1.png");
    if (m_timeBar) {
        m_timeBar->setPosition(barBack->getPosition());
        m_timeBar->setPercentage(100.f);
        m_board->addChild(m_timeBar, kCoverOrder);
    }
    // The basic game has no countdown: the bar is built all the same but made invisible, and
    // updateTime01 leaves it alone.
    if (m_difficulty == 1) {
        barBack->setOpacity(0);
        if (m_timeBar) m_timeBar->setPercentage(0.f);
    }

    // The names matter: failShot and updateTime stop both ticks by them when the game ends.
    schedule([this](float dt) { updateTime(dt); }, kTick, "updateTime");
    schedule([this](float dt) { updateTime01(dt); }, kTick, "updateTime01");
    return true;
}

tf::Sprite* Dian::makeBall(int colourIndex, int tag, int number, const tf::Vec2& at) {
    tf::Sprite* ball = zok_CreateSprite(kBall);
    ball->setColor(ballColour(colourIndex));
    ball->setTag(tag);
    ball->setPosition(at);
    ball->setScale(m_scale);
    if (number > 0) {
        if (zokUILabel* label = zokUILabel::create("chazheng_7.png", 17, 25, '0')) {
            label->setString(dotted(number));
            const tf::Size& size = ball->getContentSize();
            label->setPosition(size.width * 0.5f, size.height * 0.5f);
            label->setScale(0.4f * m_scale);
            ball->addChild(label);
        }
    }
    return ball;
}

tf::Sprite* Dian::makeWaitingBall(int colourIndex, int number, int tag, const tf::Vec2& at) {
    tf::Sprite* ball = makeBall(colourIndex, tag, number, at);
    m_board->addChild(ball);
    m_queuedBalls.push_back(ball);
    return ball;
}

tf::Node* Dian::makePin(const tf::Color3B& colour, tf::Sprite* ball, int order, float rotation) {
    const tf::Vec2 c = centre();
    tf::Scale9Sprite* stick =
        zok_CreateScale9Sprite(kStick, {kStickWidth * m_scale, kStickLength * m_scale});
    // Without the stick image a plain node of the same size stands in, so the anchor, the turning
    // and the ball's place at the far end still work.
    tf::Node* pin = stick ? static_cast<tf::Node*>(stick) : tf::Node::create();
    pin->setContentSize({kStickWidth * m_scale, kStickLength * m_scale});
    pin->setPosition(c.x, c.y + kDiscRise);
    // Anchored at its top end on the disc's centre, the stick swings around the disc, and at
    // rotation 0 it hangs straight down, where a shot ball arrives.
    pin->setAnchorPoint({0.5f, 1.f});
    pin->setColor(colour);
    pin->setRotation(rotation);
    m_board->addChild(pin, order);
    ball->setPosition(pin->getContentSize().width * 0.5f, 0.f);
    pin->addChild(ball);
    // Only these pins turn, are tested for collisions and are stopped by stopDisc. Any other order
    // draws a pin that none of this touches.
    if (order == 0) {
        spin(pin, m_rotatePeriod);
        m_pins.push_back(pin);
        m_pinnedBalls.push_back(ball);
    }
    return pin;
}

void Dian::spin(tf::Node* stick, float period) {
    stick->runAction(tf::RepeatForever::create(tf::RotateBy::create(period, 360.f)));
}

bool Dian::TouchBegin(tf::Touch*, tf::Event*) {
    // One shot at a time: until the ball has landed, m_score still points at it, and a second tap
    // would shoot the same ball again.
    if (m_shotInFlight || m_isOver) return false;
    if (static_cast<size_t>(m_score) >= m_queuedBalls.size()) return false;
    m_shotInFlight = true;
    // The first tap starts the clock; before it both ticks return at once.
    m_started = true;
    tf::Sprite* ball = m_queuedBalls[m_score];
    // The way up is 70 at scale 1 and 0.3 * 200 = 60 at scale 0.7. From 150 below the centre the
    // first leads to 80 below, close to landingPoint().
    const float rise = (m_scale == 1.f ? 70.f : 0.f) + (1.f - m_scale) * 200.f;
    ball->runAction(tf::Sequence::create(tf::MoveBy::create(kShotTime, {0.f, rise}),
                                         tf::CallFunc::create([this, ball] {
                                             // onCollisionSp turns a ball into a pin only with
                                             // this flag set; called without it, it can end the
                                             // game but adds no pin.
                                             m_ballArrived = true;
                                             onCollisionSp(ball);
                                             m_shotInFlight = false;
                                         }),
                                         nullptr));
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    return false;
}

// Balls are compared by their centres on the window: a pin's ball turns with its stick, so
// its corner moves about its centre.
void Dian::onCollisionSp(tf::Sprite* ball) {
    const tf::Vec2 shot = centreOnWindow(ball);
    for (tf::Sprite* pinned : m_pinnedBalls) {
        const float d = centreOnWindow(pinned).distance(shot);
        // The content width is unscaled, so m_scale brings it to the drawn size and 0.1 adds a
        // margin. A 30 wide ball needs 33 between centres at scale 1 and 24 at scale 0.7.
        const bool tooClose = d < pinned->getContentSize().width * (m_scale + 0.1f);
        if (!tooClose) continue;
        if (pinned->getTag() == ball->getTag()) continue;
        failShot(ball);
        return;
    }
    if (!m_ballArrived) return;
    m_ballArrived = false;
    pinShotBall(ball);
}

void Dian::pinShotBall(tf::Sprite* ball) {
    // Read before the ball is removed, because the new pin and the new waiting ball both derive
    // their tags from it.
    const int tag = ball->getTag();
    // The slot stays in the list as null, so indices keep matching m_score; readers of the list
    // must expect null entries.
    m_queuedBalls[m_score] = nullptr;
    ball->removeFromParentAndCleanup(true);
    for (int k = m_score + 1; k <= m_score + 3 && k < static_cast<int>(m_queuedBalls.size()); ++k)
        if (tf::Sprite* waiting = m_queuedBalls[k])
            waiting->setPositionY(waiting->getPositionY() + kQueueGap);

    const int shotColour = m_queueColours[0];
    std::rotate(m_queueColours.begin(), m_queueColours.begin() + 1, m_queueColours.end());
    m_queueColours.back() = tf::Random::random(0, 3);
    const tf::Vec2 c = centre();
    // The queue moves up one place and a ball joins at its lower end. After the first shot, with
    // m_score still 0 and tag 9, the newcomer is number 5 with tag 13, at index 4.
    makeWaitingBall(m_queueColours.back(), m_score + 5, tag + 4,
                    {c.x, c.y + (m_scale == 0.7f ? -250.f : -300.f)});

    const tf::Color3B colour = ballColour(shotColour);
    tf::Sprite* pinBall = makeBall(shotColour, tag, m_score + 1, {});
    tf::Node* stick = makePin(colour, pinBall, 0);
    // 8.0 to 12.0 s in steps of 0.1. The timer runs on the stick itself, so it goes with the stick
    // and halts when the stick is paused.
    const float lifetime = static_cast<float>(tf::Random::random(80, 120)) / 10.f;
    stick->runAction(tf::Sequence::create(tf::DelayTime::create(lifetime),
                                          tf::CallFunc::create([this, stick, pinBall] {
                                              myDefine1(pinBall);
                                              myDefine(stick);
                                          }),
                                          nullptr));

    // Raised only now, since the lines above use the old value for the slot, the queue and the
    // ball numbers.
    ++m_score;
    m_timeLeft = std::min(m_timeLeft + kRefill, kFullTime);
    if (m_difficulty == 2 && m_timeBar)
        m_timeBar->setPercentage(std::min(m_timeBar->getPercentage() + kBarRefill, 100.f));
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_score));
}

void Dian::failShot(tf::Sprite* ball) {
    m_isOver = true;
    const int colourIndex = m_queueColours[0];
    m_queuedBalls[m_score] = nullptr;
    ball->stopAllActions();
    ball->setOpacity(0);
    ball->removeFromParentAndCleanup(true);
    // Raised for a moment so that the still pin below shows the failed ball's own number: with a
    // score of 7 it reads 8. The cover's sequence takes it back after 0.5 s, before GameOver
    // reports 7 at 1 s.
    ++m_score;
    unschedule("updateTime");
    unschedule("updateTime01");

    tf::LayerColor* cover = addTouchCover(kCoverOrder);
    cover->runAction(tf::Sequence::create(
        tf::DelayTime::create(0.5f), tf::CallFunc::create([this] { --m_score; }),
        tf::DelayTime::create(0.5f), tf::CallFunc::create([this] { GameOver(); }), nullptr));

    // Where the ball hit: a still pin that is no part of the play.
    makePin(ballColour(colourIndex), makeBall(colourIndex, ball->getTag(), m_score, {}), 99);
    stopDisc();
}

void Dian::stopDisc() {
    // Pausing a stick holds its turn and its lifetime timer together, so the pins stay as they
    // were when the game ended.
    for (tf::Node* stick : m_pins) stick->pause();
}

void Dian::updateTime(float) {
    if (!m_started) return;
    // Each call counts as 0.1 s whatever its dt. Without a refill the advanced game ends on the
    // 49th tick, when 6 has come down to 1.1; the 1e-4 in the test absorbs the rounding of
    // repeated subtraction.
    m_timeLeft -= kTick;
    m_elapsed += kTick;
    // The countdown shows a second more than the play has left: it is up at 1 s.
    if (m_difficulty == 2 && !m_isOver && m_timeLeft <= 1.1f + 1e-4f) {
        m_timeLeft = -10.f;
        addTouchCover(kCoverOrder);
        m_isOver = true;
        stopDisc();
        unschedule("updateTime");
        unschedule("updateTime01");
        scheduleOnce([this](float) { GameOver(); }, 1.f, "GameOver");
        return;
    }
    for (const SpeedUp& step : kSpeedUps) {
        // The period is only ever assigned from these constants, so the exact comparison holds,
        // and once changed it no longer matches this row.
        if (m_elapsed > step.after && m_rotatePeriod == step.from) {
            m_rotatePeriod = step.to;
            for (tf::Node* stick : m_pins) spin(stick, m_rotatePeriod);
        }
    }
}

void Dian::updateTime01(float) {
    if (!m_started || m_difficulty != 2 || m_isOver || !m_timeBar) return;
    m_timeBar->setPercentage(std::clamp(m_timeBar->getPercentage() - kBarPerTick, 0.f, 100.f));
}

void Dian::myDefine(tf::Node* stick) {
    // The test reads each listed ball's parent, so the entries must go while the nodes still
    // exist. This finds the ball only if myDefine1 has left it on the stick.
    std::erase_if(m_pinnedBalls,
                  [stick](const tf::Sprite* ball) { return ball->getParent() == stick; });
    std::erase(m_pins, stick);
    stick->removeFromParentAndCleanup(true);
}

void Dian::myDefine1(tf::Node* ball) {
    // After the end the ball stays on its stick, and myDefine then removes both together.
    if (m_isOver) return;
    std::erase_if(m_pinnedBalls, [ball](const tf::Sprite* pinned) { return pinned == ball; });
    ball->removeFromParentAndCleanup(true);
}

void Dian::GameOver() {
    char key[64];
    // With m_modeKey "gaoji" the key is "PinIt_gaoji"; a text too long for the buffer is cut off,
    // not written past its end.
    std::snprintf(key, sizeof key, "PinIt_%s", m_modeKey.c_str());
    handOffResult({getLocalString(m_modeKey), key, m_score, true});
}
