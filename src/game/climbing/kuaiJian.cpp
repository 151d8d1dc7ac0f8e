/*
 * Runs a swipe game in which the lowest arrow of a column sets the wanted direction. init() builds
 * three arrows, and an arrow carries its own state: the tag holds direction and slot, the name
 * tells plain from reversed. setScaleJian() turns the lowest arrow into m_needDir, so it must run
 * after the lowest arrow changes and before TouchEnded() judges the next swipe. A matching swipe
 * goes to tiHuan(), which shifts m_slots, or to marchSwipe() when marching, where m_arrowQueue is
 * the record to follow. Mistakes pass through shiBai() and a finished clock through updateJishi();
 * both lead to GameOver().
 */
#include "game/climbing/kuaiJian.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/sound/CStrinCfg.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"

namespace {

const char* const kKindKey = "kuaijianMoshi";
const char* const kPlainPicture = "kjjt_pic_2.png";
const char* const kReversedPicture = "kjjt_pic_4.png";
const char* const kClockKey = "updateJishi";
const char* const kMarchKey = "updateTime";
constexpr float kSlotGap = 130.f;
constexpr float kSlotScales[] = {1.f, 0.75f, 0.5f};
constexpr float kEntryScale = 0.25f;
constexpr float kSwap = 0.2f;
// The interval starts at 1 s and loses 0.01 s per march step, so it takes about forty steps to
// come down to this floor.
constexpr float kMarchFloor = 0.6f;
constexpr float kMarchSpeedUp = 0.01f;
constexpr int kPlateOrder = 10;
constexpr int kLabelOrder = 20;
constexpr int kTipOrder = 2000;
constexpr int kClockOrder = 1000;
constexpr int kTimeOutOrder = 100;
constexpr int kCoverOrder = 1000;
constexpr float kEndDelay = 2.f;

// A tag is direction * 10 + slot: 32 is an arrow pointing up (3) in slot 2. Slots must stay below
// 10 for this to hold.
int slotOf(const tf::Node* arrow) {
    return arrow->getTag() % 10;
}

void retag(tf::Node* arrow, int slot) {
    // The integer division drops the old slot and keeps the direction, so 32 moved to slot 1
    // becomes 31.
    arrow->setTag(arrow->getTag() / 10 * 10 + slot);
}

// Moves the arrow one slot down, growing to `scale`, over `time` after `delay`.
tf::FiniteTimeAction* stepDown(float delay, float time, float scale) {
    // The move is relative and as long as the gap used by slotPosition(), so one step from slot 2
    // ends at slot 1.
    tf::FiniteTimeAction* move = tf::Spawn::create(tf::MoveBy::create(time, {0.f, -kSlotGap}),
                                                   tf::ScaleTo::create(time, scale), nullptr);
    if (delay <= 0.f) return move;
    return tf::Sequence::create(tf::DelayTime::create(delay), move, nullptr);
}

}  // namespace

kuaiJian::kuaiJian() : CMiniGame(kMode) {}

kuaiJian* kuaiJian::create() {
    return tf::createWith(new kuaiJian(), [](kuaiJian* scene) { return scene->init(); });
}

CMiniGame* kuaiJian::createAgain() const {
    // init() has already run when m_subMode is copied, which works because init() does not read
    // it. The kind is not copied: init() takes it from the store again.
    kuaiJian* again = create();
    if (again) again->m_subMode = m_subMode;
    return again;
}

bool kuaiJian::swipeMatches(int direction, float dx, float dy) {
    // Without this test a plain tap would still be refused by the strict signs below, but the rule
    // is stated here once for all directions.
    if (dx == 0.f && dy == 0.f) return false;
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    // Positive dy is up. The comparisons include equality, so an exact diagonal such as (50, 50)
    // matches both right and up.
    switch (direction) {
        case kRight:
            return dx > 0.f && ay <= ax;
        case kLeft:
            return dx < 0.f && ay <= ax;
        case kUp:
            return dy > 0.f && ax <= ay;
        case kDown:
            return dy < 0.f && ax <= ay;
        default:
            return false;
    }
}

int kuaiJian::askedDirection(const tf::Node* arrow) {
    const int own = arrow->getTag() / 10;
    // Two quarter turns give the opposite direction, and the remainder keeps it in 0 to 3: a
    // reversed arrow pointing up (3) asks for (3 + 2) % 4 = 1, down.
    return arrow->getName() == kReversed ? (own + 2) % 4 : own;
}

tf::Vec2 kuaiJian::slotPosition(int slot) {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // Slot 0 is the lowest. In a window 960 high the slots stand at 432, 562 and 692, and a new
    // arrow enters at 822.
    return {win.width * 0.5f, win.height * 0.45f + kSlotGap * static_cast<float>(slot)};
}

bool kuaiJian::init() {
    if (!CSceneEx::init()) return false;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("kuaijian.plist");
    m_marchTime = 1.f;
    m_score = 0;
    const int stored = tf::UserDefault::getInstance()->getIntegerForKey(kKindKey);
    // A stored number other than 1 or 2 falls back to the beginner kind, which also keeps the
    // digit in the picture name below between 0 and 2.
    m_gameKind = stored == kAdvanced || stored == kMarching ? stored : kBeginner;
    showRandomPick("cai_33.png", "bk_t_110.png",
                   std::string("sjn_t_4") + static_cast<char>('0' + m_gameKind) + ".png");

    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_arrowLayer = tf::LayerColor::create(tf::Color4B::WHITE, win.width, win.height);
    addChild(m_arrowLayer);
    addScore();

    // Both records start with the same three arrows. The march shifts only m_arrowQueue, so code
    // for that kind must not look for the lowest arrow in m_slots.
    for (int slot = 0; slot < 3; ++slot) {
        tf::Sprite* arrow = makeArrow(slot, m_gameKind != kBeginner);
        arrow->setScale(kSlotScales[slot]);
        m_arrowQueue.push_back(arrow);
        m_slots[slot] = arrow;
    }
    setScaleJian();
    addTipPanel();
    if (m_gameKind != kMarching) {
        // The clock hangs under the score plate, which is why addScore() has to come first;
        // without a label the scene itself takes the plate's place.
        tf::Node* plate = m_scoreLabel ? m_scoreLabel->getParent() : this;
        const tf::Size& plateSize = plate->getContentSize();
        m_clock.build(this, kClockOrder, plate, {plateSize.width * 0.5f, -25.f}, kLabelOrder);
    }
    return true;
}

void kuaiJian::addScore() {
    addChild(zok_CreateScorePlate(m_scoreLabel, kLabelOrder), kPlateOrder);
}

void kuaiJian::addTipPanel() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    m_tipPanel = zok_CreateSprite("ts_bg_2.png");
    m_tipPanel->setScale(1.7f);
    m_arrowLayer->addChild(m_tipPanel, kTipOrder);
    // Below the column, where it hides none of the arrows to come.
    m_tipPanel->setPosition(win.width * 0.5f, win.height * 0.45f - 156.f);
    if (m_gameKind == kBeginner) {
        tf::Sprite* words = zok_CreateSprite("kjbk_t_128.png");
        words->setPosition(perVec2(0.5f, 0.5f, m_tipPanel));
        words->setScale(0.588f);
        m_tipPanel->addChild(words);
        return;
    }
    const char* arrows[] = {kPlainPicture, kReversedPicture};
    const char* texts[] = {"kjbk_t_128.png", "kjbk_t_129.png"};
    for (int row = 0; row < 2; ++row) {
        const float y = row == 0 ? 0.72f : 0.28f;
        tf::Sprite* arrow = zok_CreateSprite(arrows[row]);
        arrow->setScale(0.25f);
        arrow->setPosition(perVec2(0.15f, y, m_tipPanel));
        m_tipPanel->addChild(arrow);
        tf::Sprite* words = zok_CreateSprite(texts[row]);
        words->setScale(0.43f);
        words->setPosition(perVec2(0.6f, y, m_tipPanel));
        m_tipPanel->addChild(words);
    }
}

tf::Sprite* kuaiJian::makeArrow(int slot, bool mayReverse) {
    const int direction = tf::Random::random(0, 3);
    // The second draw happens only where reversed arrows are allowed; then about half of the
    // arrows are reversed.
    const bool reversed = mayReverse && tf::Random::random(0, 1) == 1;
    tf::Sprite* arrow = zok_CreateSprite(reversed ? kReversedPicture : kPlainPicture);
    arrow->setName(reversed ? kReversed : kPlain);
    // An arrow made for slot 3 is tagged as slot 2 at once, because its caller immediately sends
    // it down there. Its position still comes from the real slot.
    arrow->setTag(direction * 10 + std::min(slot, 2));
    arrow->setRotation(90.f * static_cast<float>(direction));
    arrow->setPosition(slotPosition(slot));
    m_arrowLayer->addChild(arrow);
    return arrow;
}

std::vector<tf::Sprite*> kuaiJian::getArrows() const {
    if (m_gameKind == kMarching) return m_arrowQueue;
    std::vector<tf::Sprite*> arrows;
    for (tf::Sprite* arrow : m_slots)
        if (arrow) arrows.push_back(arrow);
    return arrows;
}

void kuaiJian::setScaleJian() {
    const tf::Sprite* lowest = m_gameKind == kMarching
                                   ? (m_arrowQueue.empty() ? nullptr : m_arrowQueue.front())
                                   : m_slots[0];
    // With no arrow left the old direction stays; zidongHualuo() calls this again when it refills
    // an empty column.
    if (lowest) m_needDir = askedDirection(lowest);
}

bool kuaiJian::TouchBegin(tf::Touch* touch, tf::Event*) {
    if (!m_failed && !m_stopped) m_touchStart = touch->getLocation();
    return true;
}

void kuaiJian::TouchEnded(tf::Touch* touch, tf::Event*) {
    if (m_failed || m_stopped) return;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    // A score of 0 means the first swipe: a right one raises the score and a wrong one ends the
    // game. The clock or the march therefore waits until the player starts.
    if (m_score == 0) {
        m_tipPanel->setVisible(false);
        if (m_gameKind != kMarching) {
            if (!isScheduled(kClockKey))
                schedule([this](float dt) { updateJishi(dt); }, CCountdownClock::kTick, kClockKey);
        } else if (!isScheduled(kMarchKey)) {
            // Zero makes zidongHualuo() use m_marchTime as the duration. This step starts before
            // the swipe is judged, so the lowest arrow is already leaving when marchSwipe()
            // handles it.
            updateTime(0.f);
        }
    }
    const tf::Vec2 swipe = touch->getLocation() - m_touchStart;
    const bool matched = swipeMatches(m_needDir, swipe.x, swipe.y);
    if (m_gameKind == kMarching) {
        marchSwipe(matched);
    } else if (matched) {
        tiHuan();
    } else {
        fail();
    }
}

void kuaiJian::fail() {
    m_stopped = true;
    m_failed = true;
    shiBai();
}

void kuaiJian::showScore() {
    if (!m_scoreLabel) return;
    m_scoreLabel->setString(std::to_string(m_score));
    m_scoreLabel->runAction(tf::Sequence::create(tf::ScaleTo::create(0.1f, 1.2f),
                                                 tf::ScaleTo::create(0.1f, 1.f), nullptr));
}

void kuaiJian::tiHuan() {
    tf::Sprite* entering = makeArrow(3, m_gameKind == kAdvanced);
    entering->setScale(kEntryScale);
    // The new arrow waits 0.2 s while the old one bursts, then takes 0.2 s to reach slot 2, in
    // time with the two arrows below it.
    entering->runAction(stepDown(kSwap, kSwap, kSlotScales[2]));

    tf::Sprite* burst = m_slots[0];
    // Ends a step down still running from a quick earlier swipe, so that the arrow bursts where it
    // is.
    burst->stopAllActions();
    burst->runAction(tf::Sequence::create(
        tf::Spawn::create(tf::FadeTo::create(kSwap, 0), tf::ScaleTo::create(kSwap, 1.3f), nullptr),
        tf::RemoveSelf::create(), nullptr));
    for (int slot = 1; slot < 3; ++slot) {
        m_slots[slot]->runAction(stepDown(kSwap, kSwap, kSlotScales[slot - 1]));
        retag(m_slots[slot], slot - 1);
    }
    std::erase(m_arrowQueue, burst);
    m_arrowQueue.push_back(entering);
    // The shift has to come before setScaleJian(), which reads slot 0; otherwise the next swipe
    // would be judged by the arrow that is bursting.
    m_slots = {m_slots[1], m_slots[2], entering};
    setScaleJian();
    ++m_score;
    showScore();
}

void kuaiJian::marchSwipe(bool matched) {
    // Quick swipes can clear the column before the next march step. A swipe made then neither
    // scores nor fails.
    if (m_arrowQueue.empty()) return;
    if (!matched) {
        unschedule(kMarchKey);
        fail();
        return;
    }
    tf::Sprite* lowest = m_arrowQueue.front();
    m_arrowQueue.erase(m_arrowQueue.begin());
    // This also drops the callback zidongHualuo() put at the end of the arrow's slide, which would
    // otherwise fail the game for an arrow already swiped.
    lowest->stopAllActions();
    lowest->runAction(tf::Sequence::create(
        tf::Spawn::create(tf::FadeTo::create(kSwap, 0),
                          tf::ScaleTo::create(kSwap, lowest->getScale() * 1.2f), nullptr),
        tf::RemoveSelf::create(), nullptr));
    setScaleJian();
    ++m_score;
    showScore();
}

void kuaiJian::updateJishi(float) {
    if (m_stopped) return;
    if (!m_clock.tick(this, kTimeOutOrder)) return;
    // Time running out sets m_stopped but not m_failed: swipes are ignored from here on, and the
    // result follows after kEndDelay without a blinking arrow.
    m_stopped = true;
    addTouchCover(kTimeOutOrder);
    scheduleOnce([this](float) { GameOver(); }, kEndDelay, "GameOver");
    unschedule(kClockKey);
}

void kuaiJian::updateTime(float dt) {
    // The timer is set anew for every march step, because zidongHualuo() schedules the same key
    // with a shorter interval.
    unschedule(kMarchKey);
    if (!m_failed && !m_stopped) zidongHualuo(dt);
}

void kuaiJian::zidongHualuo(float t) {
    const float time = t > 0.f ? t : m_marchTime;
    tf::Sprite* entering = makeArrow(3, true);
    entering->setScale(kEntryScale);
    entering->runAction(stepDown(0.f, time, kSlotScales[2]));
    // Arrows in slots 2 and 1 move down and are retagged. One in slot 0 slides out and fails the
    // game when its slide ends, unless marchSwipe() or shiBai() stops it first.
    for (tf::Sprite* arrow : m_arrowQueue) {
        const int slot = slotOf(arrow);
        if (slot > 0) {
            arrow->runAction(stepDown(0.f, time, kSlotScales[slot - 1]));
            retag(arrow, slot - 1);
            continue;
        }
        // The lowest arrow leaves the column: unless it is swiped on its way, which stops
        // this, it has been missed.
        arrow->runAction(
            tf::Sequence::create(tf::Spawn::create(tf::MoveBy::create(time, {0.f, -kSlotGap}),
                                                   tf::FadeTo::create(time, 0),
                                                   tf::ScaleTo::create(time, 1.3f), nullptr),
                                 tf::CallFunc::create([this] {
                                     if (m_failed || m_stopped) return;
                                     unschedule(kMarchKey);
                                     fail();
                                 }),
                                 nullptr));
    }
    // Added after the loop, since the new arrow already has its own step and its slot 2 tag would
    // give it a second one.
    m_arrowQueue.push_back(entering);
    // A queue of one means the column had been cleared, so the new arrow is now the lowest and
    // must set the wanted direction.
    if (m_arrowQueue.size() == 1) setScaleJian();
    if (m_failed || m_stopped) return;
    m_marchTime = m_marchTime > kMarchFloor ? m_marchTime - kMarchSpeedUp : kMarchFloor;
    schedule([this](float dt) { updateTime(dt); }, m_marchTime, kMarchKey);
}

void kuaiJian::shiBai() {
    if (m_gameKind == kMarching) unschedule(kMarchKey);
    m_failed = true;
    m_stopped = true;
    addTouchCover(kCoverOrder);
    tf::Sprite* lowest = nullptr;
    if (m_gameKind == kMarching) {
        // Freezes the column and cancels pending miss callbacks, so the arrow to blink stays where
        // the mistake happened.
        for (tf::Sprite* arrow : m_arrowQueue) arrow->stopAllActions();
        if (!m_arrowQueue.empty()) lowest = m_arrowQueue.front();
    } else {
        unschedule(kClockKey);
        lowest = m_slots[0];
    }
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    // GameOver() normally follows the blinking, so with no arrow to blink it has to be called
    // here.
    if (!lowest) {
        GameOver();
        return;
    }
    blinkWrong(lowest);
}

void kuaiJian::blinkWrong(tf::Sprite* arrow) {
    const bool reversed = arrow->getName() == kReversed;
    arrow->setSpriteFrame(zok_GetSpriteFrame(reversed ? "kjjt_pic_5.png" : "kjjt_pic_3.png"));
    // Four blinks of 0.2 s delay the result by 0.8 s. Each ends at full opacity, which brings back
    // a missed arrow that had faded out on its way down.
    arrow->runAction(tf::Sequence::create(
        tf::Repeat::create(tf::Sequence::create(tf::FadeTo::create(0.1f, 0),
                                                tf::FadeTo::create(0.1f, 255), nullptr),
                           4),
        tf::CallFunc::create([this] { GameOver(); }), nullptr));
}

void kuaiJian::GameOver() {
    // The result is handed off once, even if GameOver() is called again.
    if (m_isOver) return;
    m_isOver = true;
    char key[64];
    std::snprintf(key, sizeof key, "kuaijian_%s", m_subMode.c_str());
    handOffResult({getLocalString(m_subMode), key, m_score, false});
}
