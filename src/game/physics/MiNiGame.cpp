/*
 * Runs a flying game with its own simple motion instead of the physics world: the bird keeps its
 * x, and items drift towards it from the right. A short wait after init shows the tip and lets
 * taps in, and the first tap starts the frame update, the item batches and the one-second clock.
 * Taken items change the time or the distance, so the clock can run out in the middle of a frame.
 * Hitting the ground or running out of time goes through doGameOver, which stops the timers and
 * hands over the distance after a pause.
 */
#include "game/physics/MiNiGame.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/host/FullAdsHandler.h"
#include "game/scenery/CBackgroundControl.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUiGlobalData.h"

namespace {

constexpr int kClockSeconds = 30;
constexpr float kFlapSpeed = 700.f;
constexpr float kGravity = 2400.f;
constexpr float kGroundY = 20.f;
constexpr float kCeiling = 0.8f;
constexpr float kTakeDistance = 100.f;
constexpr float kDropX = -160.f;
constexpr float kBatchEvery = 3.3f;
constexpr float kDifficultyStep = 0.05f;
constexpr float kMostDifficulty = 0.5f;
constexpr int kItemsPerBatch = 5;
constexpr int kFirstDoublerBatch = 5;
constexpr int kMostDoublers = 7;
constexpr float kEndDelay = 2.f;
constexpr int kTopOrder = 4;
constexpr int kBirdOrder = 3;
constexpr int kTimeOutOrder = 100;
const char* const kBatchKey = "createItem";
const char* const kClockKey = "updateTimeOne";
const char* const kDropSound = "music/tileDrop.mp3";

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

long randomBelow(long range) {
    // A range of zero or less gives 0, because a remainder by zero is undefined. Otherwise the
    // result runs from 0 to range - 1.
    return range > 0 ? tf::Random::lrand48() % range : 0;
}

// The picture is what drifts by; the pop-up and the sound come when the item is taken. The table
// is indexed by an item's kind, so its rows must keep the order of the kind values.
struct ItemLook {
    const char* picture;
    const char* popUp;
    const char* sound;
};

// By kind: more time, less time, half the distance, twice the distance.
const ItemLook kItemLooks[] = {
    {"minigame/BirdFly/x_ic_31.png", "minigame/BirdFly/x_t_29.png", ""},
    {"minigame/BirdFly/x_ic_32.png", "minigame/BirdFly/x_t_30.png", kDropSound},
    {"minigame/BirdFly/x_ic_29.png", "minigame/BirdFly/x_t_28.png", kDropSound},
    {"minigame/BirdFly/x_ic_30.png", "minigame/BirdFly/x_t_31.png", ""},
};

}  // namespace

tf::Scene* MiNiGame::createScene() {
    // The game is a screen of its own: no plain scene around it, so the result hand-off and
    // the replay after an ad find it on the stack.
    return create();
}

MiNiGame* MiNiGame::create() {
    return tf::createWith(new MiNiGame(), [](MiNiGame* game) { return game->init(); });
}

MiNiGame::~MiNiGame() = default;

CMiniGame* MiNiGame::createAgain() const {
    return create();
}

bool MiNiGame::init() {
    if (!CMiniGame::init()) return false;
    zokUiGlobalData::getInstance()->setLabelFontSize(30);
    addBackground();
    addBird();
    addTip();
    addClock();
    // The character map starts at '0', which suits the label because the distance is a whole
    // number that does not go below zero.
    m_distanceLabel = tf::Label::createWithCharMap("minigame/BirdFly/x_ic_27.png", 29, 40, '0');
    m_distanceLabel->setAnchorPoint(tf::Vec2::ANCHOR_MIDDLE);
    m_distanceLabel->setPosition(perVec2(0.5f, 0.88f));
    m_distanceLabel->setString("0");
    addChild(m_distanceLabel, kTopOrder);
    return true;
}

void MiNiGame::addBackground() {
    const tf::Size win = winSize();
    tf::Sprite* sky = zok_CreateSprite("minigame/common/x_bg_1.jpg");
    const tf::Size& size = sky->getContentSize();
    // Width and height are scaled separately to fill the window exactly; a picture without a size
    // is left unscaled to avoid dividing by zero.
    if (size.width > 0.f && size.height > 0.f)
        sky->setScale(win.width / size.width, win.height / size.height);
    sky->setPosition(perVec2(0.5f, 0.5f));
    addChild(sky);
    m_background =
        CBackgroundControl::create("minigame/BirdFly/xyx_bg_1.png", "minigame/BirdFly/xyx_bg_1.png",
                                   CBackgroundControl::kLeft);
    if (!m_background) return;
    m_background->start();
    m_background->setPositionY((m_background->getContentSize().height - win.height) / 2.f);
    // The speed grows with the window: 640 points wide gives 200.
    m_background->setMoveSpeed(static_cast<int>(win.width * 0.3125f));
    sky->addChild(m_background);
}

void MiNiGame::addBird() {
    m_bird = tf::Sprite::create();
    if (tf::Animate* flap = zok_CreateAni("minigame/BirdFly/bird_", 0, 5, 0.075f, false))
        m_bird->runAction(tf::RepeatForever::create(flap));
    // This x stays fixed for the whole game; update changes only the height.
    m_bird->setPosition(perVec2(0.1875f, 0.708f));
    addChild(m_bird, kBirdOrder);
}

void MiNiGame::addTip() {
    m_tip = zok_CreateSprite("minigame/BirdFly/x_ic_28.png");
    m_tip->setPosition(perVec2(0.5f, 0.5f));
    m_tip->setVisible(false);
    addChild(m_tip, kTopOrder);
    scheduleOnce([this](float dt) { _onShowTip(dt); }, 0.5f, "showtip");
}

void MiNiGame::_onShowTip(float) {
    m_tip->runAction(tf::RepeatForever::create(
        tf::Sequence::create(tf::FadeOut::create(0.3f), tf::FadeIn::create(0.3f), nullptr)));
    m_tip->setVisible(true);
    // Taps count only from now on, when the tip is showing. TouchBegin recognises the first tap by
    // the visible tip, and the blinking does not disturb that because fading changes the opacity,
    // not the visibility.
    m_ready = true;
}

void MiNiGame::addClock() {
    tf::Sprite* frame = zok_CreateSprite("minigame/BirdFly/x_ic_26.png");
    frame->setPosition(perVec2(0.5f, 0.95f));
    addChild(frame, kTopOrder);
    m_timeBar = tf::ProgressTimer::create(zok_CreateSprite("minigame/BirdFly/x_ic_25.png"));
    m_timeBar->setType(tf::ProgressTimer::Type::BAR);
    // With the midpoint at the left and change along x only, the bar shrinks towards its left end.
    m_timeBar->setMidpoint({0.f, 0.f});
    m_timeBar->setBarChangeRate({1.f, 0.f});
    m_timeBar->setPosition(frame->getPosition());
    m_timeBar->setPercentage(100.f);
    addChild(m_timeBar, kTopOrder);
}

void MiNiGame::onExit() {
    CMiniGame::onExit();
    // This also drops a result still waiting in doGameOver, so leaving during the final pause
    // hands nothing over.
    unscheduleAllCallbacks();
    stopAllActions();
    FullAdsHandler::getInstance()->cleanFullCallbacks();
}

bool MiNiGame::TouchBegin(tf::Touch*, tf::Event*) {
    if (!m_ready) return false;
    if (m_tip->isVisible()) _onFirstTap();
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    // The speed is replaced, not added to, so quick taps do not pile up into a higher throw.
    m_velocity = kFlapSpeed;
    return true;
}

// Nothing runs before this tap, so waiting at the tip costs no time. The first batch is made
// directly, since the timer alone would bring it only after a full interval.
void MiNiGame::_onFirstTap() {
    m_tip->stopAllActions();
    m_tip->setVisible(false);
    scheduleUpdate();
    schedule([this](float dt) { createItem(dt); }, kBatchEvery, kBatchKey);
    createItem(0.f);
    schedule([this](float dt) { updateTimeOne(dt); }, 1.f, kClockKey);
}

void MiNiGame::update(float dt) {
    // Flying earns 2 per second, so 30 seconds without items give 60. The fraction is kept in
    // m_distance and only the shown number is cut down, 12.9 to 12.
    m_distance += 2.f * dt;
    m_distanceShown = static_cast<int>(m_distance);
    m_distanceLabel->setString(std::to_string(m_distanceShown));

    m_velocity -= kGravity * dt;
    m_bird->setPositionY(m_bird->getPositionY() + m_velocity * dt);
    if (m_bird->getPositionY() < kGroundY) {
        m_bird->setPositionY(kGroundY);
        doGameOver(false);
        return;
    }
    const float ceiling = kCeiling * winSize().height;
    // Only the height is limited. The upward speed remains, so the bird stays at the ceiling until
    // gravity has used it up, at most about 0.29 seconds after a flap.
    if (m_bird->getPositionY() > ceiling) m_bird->setPositionY(ceiling);
    moveItems(dt);
}

void MiNiGame::moveItems(float dt) {
    // In a window 640 wide the items drift at 200 points per second at difficulty 0 and at 520 at
    // difficulty 0.5.
    const float drift = dt * (200.f + winSize().width * m_difficulty);
    // The index moves on only when an item stays, because erasing brings the next one to the same
    // place. The test of m_over stops the loop when an item just taken has ended the game.
    for (size_t i = 0; i < m_items.size() && !m_over;) {
        tf::Sprite* item = m_items[i];
        item->setPositionX(item->getPositionX() - drift);
        if (item->getPosition().distance(m_bird->getPosition()) < kTakeDistance) {
            // The item leaves the list first, since takeItem removes the node and may end its
            // life.
            m_items.erase(m_items.begin() + static_cast<long>(i));
            takeItem(item);
        } else if (item->getPositionX() < kDropX) {
            m_items.erase(m_items.begin() + static_cast<long>(i));
            item->removeFromParent();
        } else {
            ++i;
        }
    }
}

void MiNiGame::takeItem(tf::Sprite* item) {
    const int kind = std::clamp(item->getTag(), 0, 3);
    // Removing the node from its parent may drop the last reference, so this one holds it until
    // the release below.
    item->retain();
    item->removeFromParent();
    switch (kind) {
        case kMoreTime:
            m_timeLeft += 3;
            break;
        case kLessTime:
            m_timeLeft -= 3;
            break;
        case kHalfDistance:
            m_distance *= 0.5f;
            break;
        case kDoubleDistance:
            m_distance *= 2.f;
            break;
    }
    const ItemLook& look = kItemLooks[kind];
    zok_PlayEffect(look.sound);
    tf::Sprite* popUp = zok_CreateSprite(look.popUp);
    popUp->setPosition(perVec2(0.5f, 0.5f));
    addChild(popUp, kTopOrder);
    popUp->runAction(tf::Sequence::create(tf::Spawn::create(tf::MoveBy::create(1.5f, {0.f, 50.f}),
                                                            tf::FadeOut::create(1.5f), nullptr),
                                          tf::RemoveSelf::create(), nullptr));
    item->release();
    // The clock shows a gain or a loss at once; a loss may end the game.
    if (kind == kMoreTime || kind == kLessTime) updateTimeOne(0.f);
}

// The check comes before the countdown, so the tick that reaches 0 only empties the bar and the
// next one ends the game.
void MiNiGame::updateTimeOne(float dt) {
    if (m_timeLeft < 1) {
        doGameOver(true);
        return;
    }
    if (dt != 0.f) --m_timeLeft;
    // Below 30 seconds the bar shows 3.3 percent per second, so 29 gives 95.7. Time gained beyond
    // 30 keeps it full.
    m_timeBar->setPercentage(m_timeLeft < kClockSeconds ? 3.3f * static_cast<float>(m_timeLeft)
                                                        : 100.f);
}

// Of ten equal draws, three each give more time, less time and half the distance, and one gives
// the doubler. Before the fifth batch, or after seven doublers have been made, that last draw is
// repeated among the other three in equal parts. Doublers count when made, whether or not they are
// taken.
int MiNiGame::drawKind(int batch, int& doublers) {
    const int r = tf::Random::random(0, 9);
    if (r <= 2) return kMoreTime;
    if (r <= 5) return kLessTime;
    if (r <= 8) return kHalfDistance;
    if (batch >= kFirstDoublerBatch && doublers < kMostDoublers) {
        ++doublers;
        return kDoubleDistance;
    }
    const int s = tf::Random::random(0, 8);
    return s <= 2 ? kMoreTime : s <= 5 ? kLessTime : kHalfDistance;
}

tf::Sprite* MiNiGame::makeItem(int kind, int place) {
    const tf::Size win = winSize();
    tf::Sprite* item = zok_CreateSprite(kItemLooks[kind].picture);
    // Items start beyond the right edge, spaced by place: in a window 640 wide the first is at
    // about 845 and the fifth at 1664.
    const float x = win.width + 0.32f * win.width * static_cast<float>(place);
    float y =
        static_cast<float>(randomBelow(static_cast<long>(0.5f * win.height))) + 0.3f * win.height;
    // Halving items are drawn again from a higher band, 0.45 to 0.85 of the window height instead
    // of 0.3 to 0.8.
    if (kind == kHalfDistance)
        y = static_cast<float>(randomBelow(static_cast<long>(0.4f * win.height))) +
            0.45f * win.height;
    if (kind == kMoreTime || kind == kLessTime) {
        // These start low and rise across the screen as they drift.
        y = 0.21f * win.height;
        // Later places start their climb later. At difficulty 0.3 the step is 0.45 seconds, so the
        // fifth item waits 1.8; at higher difficulty the waits get shorter.
        const float delay = static_cast<float>(place - 1) * (0.65f - 2.f * m_difficulty / 3.f);
        const float dx = static_cast<float>(randomBelow(
            static_cast<long>(0.32f * win.width * static_cast<float>(place) + 0.625f * win.width)));
        // The draw gives 50 to 84, so the climb of 700 points takes 2.5 to 4.2 seconds.
        const float seconds = static_cast<float>(50 + randomBelow(35)) / 20.f;
        item->runAction(tf::Sequence::create(tf::DelayTime::create(delay),
                                             tf::MoveBy::create(seconds, {-dx, 700.f}), nullptr));
    }
    item->setPosition(x, y);
    item->setTag(kind);
    return item;
}

void MiNiGame::createItem(float) {
    // Each batch sets the timer again under the same key, with an interval that shrinks as
    // difficulty grows: 3.3 seconds at 0 and 2.3 at 0.5.
    schedule([this](float dt) { createItem(dt); }, kBatchEvery - 2.f * m_difficulty, kBatchKey);
    // Repeated steps of 0.05 are not exact in floating point; the small margin prevents one step
    // too many near the limit.
    if (m_difficulty < kMostDifficulty - 1e-4f) m_difficulty += kDifficultyStep;
    ++m_batchCount;
    for (int place = 1; place <= kItemsPerBatch; ++place) {
        tf::Sprite* item = makeItem(drawKind(m_batchCount, m_doublerCount), place);
        addChild(item);
        // The list is what moveItems walks, so an item missing from it would neither drift nor be
        // taken.
        m_items.push_back(item);
    }
}

void MiNiGame::doGameOver(bool timeOut) {
    // The ground and the clock can both end the game, so only the first call goes through.
    // Clearing m_ready then makes TouchBegin refuse further taps.
    if (m_over) return;
    m_over = true;
    m_ready = false;
    unscheduleUpdate();
    unschedule(kBatchKey);
    unschedule(kClockKey);
    m_timeBar->setPercentage(0.f);
    m_bird->stopAllActions();
    if (m_background) m_background->stop();
    if (timeOut) {
        tf::Sprite* timeOutSp = zok_CreateSprite("bk_t_1121.png");
        timeOutSp->setPosition(perVec2(0.5f, 0.5f));
        addChild(timeOutSp, kTimeOutOrder, "timeOutSp");
        // The time-out picture stays for the same 2 seconds that pass before the result.
        timeOutSp->runAction(tf::Sequence::create(tf::DelayTime::create(kEndDelay),
                                                  tf::RemoveSelf::create(), nullptr));
    }
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    scheduleOnce(
        [this](float) {
            char key[64];
            // The mode key is part of the record key, so modes with different keys keep separate
            // records.
            std::snprintf(key, sizeof key, "FlyingBird_%s", m_modeKey.c_str());
            handOffResult(
                {.subText = getLocalString(m_modeKey), .recordKey = key, .score = m_distanceShown});
        },
        kEndDelay, "toResult");
}
