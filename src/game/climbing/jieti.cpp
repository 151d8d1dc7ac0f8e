/*
 * Runs a stair climb in which each arrow tap must match the column of the next step. The front of
 * m_steps is the step under the climber and the second entry is the one to reach, whose column is
 * kept in m_nextColumn. In the beginner kind a tap goes through beginnerArrow to jiance, against a
 * countdown; in the advanced kind it goes through advancedArrow to zidongMove, while timers slide
 * the stairs down and later send drops. A wrong step, a spent clock, the ground or a drop clears
 * m_alive and leads through fall to GameOver.
 */
#include "game/climbing/jieti.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"

namespace {

const char* const kKindKey = "jietiMoshi";
const char* const kStepPicture = "kjjt_pic_8.png";
const char* const kClimberPicture = "kjjt_pic_9.png";
// The scheduler keys are how one callback stops another, so each schedule call and its unschedule
// calls must use the same constant.
const char* const kClockKey = "updateTime";
const char* const kSlideKey = "updateTimeOne";
const char* const kCatchKey = "updatePengzhuang";
const char* const kDropKey = "updateshuiDi";
constexpr int kStartSteps = 11;
constexpr float kBottomZoneHeight = 270.f;
constexpr float kFirstStepX = -24.f;
constexpr float kFirstStepY = -126.f;
// The beginner climber stands this far right of the picture centre, on the first step.
constexpr float kClimberX = -25.f;
constexpr float kArrowsY = -220.f;
constexpr int kClimberOrder = 1;
constexpr int kZoneOrder = 10;
constexpr int kArrowOrder = 11;
constexpr int kPlateOrder = 10;
constexpr int kLabelOrder = 20;
constexpr int kClockOrder = 1000;
constexpr int kCoverOrder = 100;
constexpr float kSlideFloor = 0.25f;
constexpr float kSlideSpeedUp = 0.985f;
// Drops begin when the score reaches 50 and then come every 5 seconds. A drop falls for at most 4
// seconds, so it has landed before the next one reuses its sprite.
constexpr int kDropsFrom = 50;
constexpr float kDropEvery = 5.f;

tf::Vec2 worldPosition(const tf::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

void bump(tf::Node* label) {
    label->runAction(tf::Sequence::create(tf::ScaleTo::create(0.1f, 1.2f),
                                          tf::ScaleTo::create(0.1f, 1.f), nullptr));
}

}  // namespace

jieti::jieti() : CMiniGame(kMode) {
    m_enableTouch = false;
}

jieti* jieti::create() {
    return tf::createWith(new jieti(), [](jieti* scene) { return scene->init(); });
}

// The sub mode is copied because GameOver builds the result key from it. The game kind needs no
// copy, as init reads it from the stored settings again.
CMiniGame* jieti::createAgain() const {
    jieti* again = create();
    if (again) again->m_subMode = m_subMode;
    return again;
}

// At the edge columns the draw is overruled and the stairs turn inward: column 0 goes right
// whether the draw is 0 or 1. Only the advanced kind can go straight up, on a draw of 2, and that
// is allowed at the edges too.
jieti::Direction jieti::nextStep(int gameKind, int column, int draw) {
    if (gameKind == kAdvanced && draw == 2) return Direction::Up;
    if (column <= 0) return Direction::UpRight;
    if (column >= kColumns - 1) return Direction::UpLeft;
    return draw == 0 ? Direction::UpRight : Direction::UpLeft;
}

bool jieti::init() {
    if (!CSceneEx::init()) return false;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("kuaijian.plist");
    // Any stored value other than kAdvanced, including a key that was not set, starts the beginner
    // kind.
    m_gameKind = tf::UserDefault::getInstance()->getIntegerForKey(kKindKey) == kAdvanced
                     ? kAdvanced
                     : kBeginner;
    if (m_gameKind == kBeginner)
        showRandomPick("cai_34.png", "bk_t_111.png", "sjn_t_43.png");
    else
        showRandomPick("cai_30.png", "bk_t_111.png", "sjn_t_44.png");

    const tf::Size win = tf::Director::getInstance()->getWinSize();
    addChild(tf::LayerColor::create(tf::Color4B::WHITE, win.width, win.height));
    m_background = zok_CreateSprite("kjjt_bg_1.jpg");
    m_background->setPosition(perVec2(0.5f, 0.5f));
    addChild(m_background);
    const tf::Size picture = m_background->getContentSize();
    const tf::Vec2 c{picture.width * 0.5f, picture.height * 0.5f};

    // This strip hides steps that sink to the bottom. Its height is also the first m_groundHeight,
    // so in the advanced kind the climber is caught when its feet go below the top of the strip.
    m_bottomZone = tf::LayerColor::create(tf::Color4B::WHITE, picture.width, kBottomZoneHeight);
    m_bottomZone->setIgnoreAnchorPointForPosition(false);
    m_bottomZone->setAnchorPoint({0.5f, 0.f});
    m_bottomZone->setPosition(c.x, 0.f);
    m_background->addChild(m_bottomZone, kZoneOrder);
    m_groundHeight = kBottomZoneHeight;

    addStep(c.x + kFirstStepX, c.y + kFirstStepY, 0);
    m_climberColumn = columnOf(m_steps.front());
    m_climber = zok_CreateSprite(kClimberPicture);
    m_climber->setAnchorPoint({0.5f, 0.f});
    tf::Sprite* first = m_steps.front();
    // The beginner climber belongs to the picture and is moved by hand. The advanced one is a
    // child of its step, so it rides along when the step slides.
    if (m_gameKind == kBeginner) {
        m_climber->setPosition(c.x + kClimberX,
                               first->getPositionY() + first->getContentSize().height * 0.5f);
        m_background->addChild(m_climber, kClimberOrder);
    } else {
        m_climber->setPosition(perVec2(0.5f, 1.f, first));
        first->addChild(m_climber, kClimberOrder);
    }
    for (int tag = 1; tag < kStartSteps; ++tag) {
        addStepAbove();
        m_steps.back()->setTag(tag);
        m_stepViews.back()->setTag(tag);
    }
    // Index 1 is the step above the climber. Both kinds stop accepting taps at two steps or fewer,
    // so that this index still exists after the front step is removed.
    m_nextColumn = columnOf(m_steps[1]);

    addArrows();
    addScore();
    m_alive = true;
    return true;
}

// The slots are filled left, up, right, and getArrow indexes them by the integer value of a
// Direction, so the enum must keep that order.
void jieti::addArrows() {
    const tf::Vec2 c = perVec2(0.5f, 0.5f, m_background);
    const float side = m_gameKind == kBeginner ? 110.f : 150.f;
    m_arrows[0] = MySprite::create("#kjjt_bt_1.png", [this](MySprite*) { onLeft(); });
    m_arrows[1] = MySprite::create("#kjjt_bt_2.png", [this](MySprite*) { onUp(); });
    m_arrows[2] = MySprite::create("#kjjt_bt_1.png", [this](MySprite*) { onRight(); });
    const float xs[] = {-side, 0.f, side};
    for (int i = 0; i < 3; ++i) {
        if (!m_arrows[i]) continue;
        m_arrows[i]->setPosition(c.x + xs[i], c.y + kArrowsY);
        m_background->addChild(m_arrows[i], kArrowOrder);
    }
    if (m_arrows[2]) m_arrows[2]->setRotation(180.f);
    if (m_arrows[1] && m_gameKind == kBeginner) m_arrows[1]->setVisible(false);
}

void jieti::addScore() {
    tf::Sprite* plate = zok_CreateScorePlate(m_scoreLabel, kLabelOrder);
    const tf::Size plateSize = plate->getContentSize();
    addChild(plate, kPlateOrder);
    // Only the beginner kind has a clock; the advanced kind is pressed by the sliding stairs
    // instead.
    if (m_gameKind == kBeginner)
        m_clock.build(this, kClockOrder, plate, {plateSize.width * 0.5f, -plateSize.height},
                      kLabelOrder);
}

MySprite* jieti::getArrow(Direction direction) const {
    return m_arrows[static_cast<int>(direction)];
}

// Column 0 lies 168 points left of the picture's centre. The first step, 24 left of it, gives (-24
// + 168) / kStep. Rounding absorbs small float errors, and since only x counts, the downward slide
// does not change a step's column.
int jieti::columnOf(const tf::Node* step) const {
    const float offset = step->getPositionX() - m_background->getContentSize().width * 0.5f;
    return static_cast<int>(std::lround((offset + 168.f) / kStep));
}

// Every step is a pair at the same place: a transparent anchor that carries the game logic and a
// visible picture. The anchor goes as soon as the climber leaves it, while the picture stays until
// it has sunk off the bottom. Code that moves one list must move the other by the same amount.
void jieti::addStep(float x, float y, int tag) {
    tf::Sprite* anchor = zok_CreateSprite(kStepPicture);
    anchor->setOpacity(0);
    anchor->setPosition(x, y);
    anchor->setTag(tag);
    // Above every visible step, so that a climber standing on an anchor is never hidden by
    // the step over its head.
    m_background->addChild(anchor, kClimberOrder);
    m_steps.push_back(anchor);
    tf::Sprite* view = zok_CreateSprite(kStepPicture);
    view->setPosition(x, y);
    view->setTag(tag);
    m_background->addChild(view);
    m_stepViews.push_back(view);
}

// Builds on the last anchor's current position, so it also fits on correctly while the stairs are
// sliding. The new step is one kStep higher and at most one column aside.
void jieti::addStepAbove() {
    const tf::Sprite* last = m_steps.back();
    const int draw = tf::Random::random(0, m_gameKind == kAdvanced ? 2 : 1);
    const Direction direction = nextStep(m_gameKind, columnOf(last), draw);
    const float dx = direction == Direction::UpRight  ? kStep
                     : direction == Direction::UpLeft ? -kStep
                                                      : 0.f;
    addStep(last->getPositionX() + dx, last->getPositionY() + kStep, last->getTag() + 1);
}

void jieti::onLeft() {
    if (m_gameKind == kBeginner)
        beginnerArrow(-1);
    else
        advancedArrow(Direction::UpLeft);
}

void jieti::onUp() {
    if (m_gameKind == kAdvanced) advancedArrow(Direction::Up);
}

void jieti::onRight() {
    if (m_gameKind == kBeginner)
        beginnerArrow(1);
    else
        advancedArrow(Direction::UpRight);
}

// Only the vertical scale changes, and the climber's anchor point is at its feet, so it wobbles
// for 0.6 s without leaving the step. The last value returns it to full height.
void jieti::squash(tf::Node* climber) {
    const float scales[] = {1.1f, 0.9f, 1.1f, 0.9f, 1.1f, 1.f};
    std::vector<tf::FiniteTimeAction*> steps;
    for (float s : scales) steps.push_back(tf::ScaleTo::create(0.1f, 1.f, s));
    climber->runAction(tf::Sequence::create(steps));
}

void jieti::beginnerArrow(int side) {
    if (m_steps.size() <= 2 || !m_alive) return;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    // The clock starts with the first tap, not when the scene opens.
    if (m_stepsClimbed == 0 && !isScheduled(kClockKey))
        schedule([this](float dt) { updateTime(dt); }, CCountdownClock::kTick, kClockKey);
    const float dx = kStep * static_cast<float>(side);
    // Once the climber is three steps up the staircase comes down to it instead.
    if (m_stepsClimbed > 2) {
        m_climber->setPositionX(m_climber->getPositionX() + dx);
        moveTizi();
    } else {
        m_climber->setPosition(m_climber->getPosition() + tf::Vec2{dx, kStep});
    }
    // The climber has already moved when jiance judges the tap, so after a wrong one it falls from
    // the empty spot it stepped to.
    squash(m_climber);
    m_climberColumn += side;
    jiance();
}

void jieti::moveTizi() {
    for (tf::Sprite* step : m_steps) step->setPositionY(step->getPositionY() - kStep);
    for (tf::Sprite* view : m_stepViews) view->setPositionY(view->getPositionY() - kStep);
    // Only pictures need clearing here, since jiance has already removed the anchors of the steps
    // left behind.
    std::erase_if(m_stepViews, [](tf::Sprite* view) {
        if (view->getPositionY() >= 0.f) return false;
        view->removeFromParentAndCleanup(true);
        return true;
    });
}

// Comparing columns is enough because each tap climbs exactly one row. With the climber in column
// 3 and the next step in column 4, a left tap gives 2 and ends the round. A right step adds one
// anchor and removes one, so the count stays at kStartSteps.
void jieti::jiance() {
    if (m_climberColumn != m_nextColumn) {
        m_alive = false;
        unschedule(kClockKey);
        CSingleton<CMusicManager>::getInstance()->doPlayError("");
        fall(kCoverOrder);
        return;
    }
    climbed();
    addStepAbove();
    m_steps.front()->removeFromParentAndCleanup(true);
    m_steps.erase(m_steps.begin());
    // Must follow the erase: only then is index 1 the step above the one just reached.
    m_nextColumn = columnOf(m_steps[1]);
}

void jieti::climbed() {
    ++m_stepsClimbed;
    if (m_scoreLabel) {
        m_scoreLabel->setString(std::to_string(m_stepsClimbed));
        bump(m_scoreLabel);
    }
}

void jieti::fall(int coverOrder) {
    addTouchCover(coverOrder);
    if (!m_climber) {
        GameOver();
        return;
    }
    // The fall covers the climber's height above the screen bottom at one screen height per
    // second, after 0.8 s of blinking: from 500 on a screen 1000 high it takes 0.5 s. A climber
    // already below the bottom gets a zero move and still reaches GameOver.
    const float height = worldPosition(m_climber).y;
    const float winHeight = tf::Director::getInstance()->getWinSize().height;
    m_climber->stopAllActions();
    m_climber->runAction(tf::Sequence::create(
        tf::Repeat::create(tf::Sequence::create(tf::FadeTo::create(0.1f, 0),
                                                tf::FadeTo::create(0.1f, 255), nullptr),
                           4),
        tf::MoveBy::create(std::max(height, 0.f) / winHeight, {0.f, -std::max(height, 0.f)}),
        tf::CallFunc::create([this] {
            unschedule(kDropKey);
            GameOver();
        }),
        nullptr));
}

void jieti::updateTime(float) {
    if (!m_alive) return;
    if (!m_clock.tick(this, kCoverOrder)) return;
    m_alive = false;
    timeOver();
    unschedule(kClockKey);
}

void jieti::timeOver() {
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    fall(kCoverOrder);
}

// Changes only the column. zidongMove then either puts the climber on the next step or, using
// m_moveDir, shifts it into the gap.
void jieti::advancedArrow(Direction direction) {
    if (m_steps.size() <= 2 || !m_alive) return;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    m_moveDir = direction;
    if (direction == Direction::UpLeft) --m_climberColumn;
    if (direction == Direction::UpRight) ++m_climberColumn;
    zidongMove();
}

void jieti::zidongMove() {
    if (m_steps.size() < 3) return;
    if (m_climberColumn != m_nextColumn) {
        m_alive = false;
        const float dx = m_moveDir == Direction::UpRight  ? kStep
                         : m_moveDir == Direction::UpLeft ? -kStep
                                                          : 0.f;
        m_climber->setPosition(m_climber->getPosition() + tf::Vec2{dx, kStep});
        // Both timers stop before the fall, or updatePengzhuang could catch the falling climber
        // and start a second fall.
        unschedule(kCatchKey);
        unschedule(kSlideKey);
        CSingleton<CMusicManager>::getInstance()->doPlayError("");
        fall(kCoverOrder);
        return;
    }
    // Sliding and catching begin with the first right step, so waiting before it costs nothing.
    // This has to run before climbed raises the count. A dt of 0 makes the first slide use
    // m_stepTime.
    if (m_stepsClimbed == 0) {
        updateTimeOne(0.f);
        schedule([this](float dt) { updatePengzhuang(dt); }, kCatchKey);
    }
    climbed();
    if (m_stepsClimbed == kDropsFrom) {
        updateshuiDi(0.f);
        schedule([this](float dt) { updateshuiDi(dt); }, kDropEvery, kDropKey);
    }
    // The climber is rebuilt as a child of the next step, and this must happen before the old step
    // is removed.
    m_climber->removeFromParentAndCleanup(true);
    tf::Sprite* next = m_steps[1];
    m_climber = zok_CreateSprite(kClimberPicture);
    m_climber->setAnchorPoint({0.5f, 0.f});
    m_climber->setPosition(perVec2(0.5f, 1.f, next));
    next->addChild(m_climber, kClimberOrder);
    squash(m_climber);
    m_steps.front()->removeFromParentAndCleanup(true);
    m_steps.erase(m_steps.begin());
    m_nextColumn = columnOf(m_steps[1]);
}

void jieti::updateTimeOne(float dt) {
    unschedule(kSlideKey);
    if (m_alive) zidongHualuo(dt);
}

// One slide lowers everything by kStep and books the next one. The new step is added first so that
// it takes part in the same move. A positive t, the time since the last call, sets the length of
// the move.
void jieti::zidongHualuo(float t) {
    const float time = t > 0.f ? t : m_stepTime;
    addStepAbove();
    for (tf::Sprite* step : m_steps) step->runAction(tf::MoveBy::create(time, {0.f, -kStep}));
    std::erase_if(m_stepViews, [time](tf::Sprite* view) {
        if (view->getPositionY() < 0.f) {
            view->removeFromParentAndCleanup(true);
            return true;
        }
        view->runAction(tf::MoveBy::create(time, {0.f, -kStep}));
        return false;
    });
    if (!m_alive) return;
    // Each slide is 1.5 % quicker than the one before, for example 0.4 s becomes 0.394 s, until
    // the interval settles at 0.25 s.
    m_stepTime = m_stepTime > kSlideFloor ? kSlideSpeedUp * m_stepTime : kSlideFloor;
    schedule([this](float dt) { updateTimeOne(dt); }, m_stepTime, kSlideKey);
}

void jieti::updatePengzhuang(float) {
    if (!m_climber) return;
    const tf::Vec2 climber = worldPosition(m_climber);
    // Both heights are in world space, since the climber hangs on a moving step and the strip on
    // the picture. Setting m_groundHeight to -1000 afterwards keeps this test from firing twice.
    if (climber.y - worldPosition(m_bottomZone).y < m_groundHeight) {
        m_groundHeight = -1000.f;
        m_alive = false;
        timeOver();
        unschedule(kSlideKey);
        unschedule(kCatchKey);
        return;
    }
    if (!m_drop) return;
    const tf::Vec2 drop = worldPosition(m_drop);
    const tf::Size& size = m_drop->getContentSize();
    // The drop hits when the climber's feet, not its whole picture, lie within half the drop's
    // size of its position: for a drop 40 wide, less than 20 to either side.
    if (std::fabs(drop.x - climber.x) < size.width / 2.f &&
        std::fabs(drop.y - climber.y) < size.height / 2.f) {
        m_alive = false;
        unschedule(kDropKey);
        m_drop->runAction(tf::FadeTo::create(0.2f, 0));
        timeOver();
        unschedule(kSlideKey);
        unschedule(kCatchKey);
    }
}

// Reuses a single sprite, restoring its opacity and sending it from the top edge down 70 % of the
// picture. The x formula mirrors columnOf, so drops line up with columns 0 to 9. Falls shorten
// with the slide time: 6 * 0.25 = 1.5 s at the floor.
void jieti::updateshuiDi(float) {
    const tf::Size picture = m_background->getContentSize();
    const int e = tf::Random::random(0, 9);
    if (!m_drop) {
        m_drop = zok_CreateSprite("kjjt_pic_7.png");
        m_background->addChild(m_drop);
    }
    m_drop->stopAllActions();
    m_drop->setOpacity(255);
    m_drop->setPosition(picture.width * 0.5f + kStep * static_cast<float>(e) - 168.f,
                        picture.height);
    m_drop->runAction(
        tf::MoveBy::create(std::min(6.f * m_stepTime, 4.f), {0.f, -0.7f * picture.height}));
}

// The guard lets the result go out once only. The key joins "jieti_" and the sub mode, so "abc"
// gives "jieti_abc"; snprintf cuts it at 63 characters.
void jieti::GameOver() {
    if (m_isOver) return;
    m_isOver = true;
    char key[64];
    std::snprintf(key, sizeof key, "jieti_%s", m_subMode.c_str());
    handOffResult({m_subMode, key, m_stepsClimbed, false});
}
