/*
 * Runs the lane game as a cycle of waiting, running and ending. init builds the scene, and
 * onRestart, called on each entry, returns it to the waiting state. The first touch starts the
 * frame update and the spawn timer; update moves the tiles, scores those that have left and looks
 * for a hit. A hit stops both, and after a delay onFaild hands the score to the result screen. The
 * scheduler's time scale reaches beyond this scene, so it goes back to 1 on the way out.
 */
#include "game/lanes/CPaoKuMode.h"

#include <cmath>

#include "engine/actions/Blink.h"
#include "engine/actions/MoveTo.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/events/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/scenery/CBackgroundControl.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

namespace {

const char* const kSpawnKey = "onCreateBlocks";
const char* const kFailKey = "onFaild";
const char* const kLine = "paokuLine.png";
const char* const kBlock = "paokuBlock.png";
constexpr float kLinesOffset = 220.f;
constexpr float kBorderInset = 175.f;
constexpr float kSwipeDistance = 5.f;
constexpr float kLaneMoveTime = 0.1f;
constexpr float kFirstSpawn = 1.f;
constexpr float kFailDelay = 1.5f;
constexpr float kTipBelowPlate = 150.f;
constexpr int kRandomPickOrder = 100;
const tf::Color3B kObstacleColour{255, 0, 0};
const tf::Color3B kScoreColour{212, 63, 58};
const tf::Color4B kResultBackground{176, 62, 62, 255};

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

tf::Scheduler* scheduler() {
    return tf::Director::getInstance()->getScheduler();
}

// The lower `fraction` of a box.
tf::Rect lowerPart(const tf::Rect& box, float fraction) {
    // The origin is the bottom left corner, so cutting the height removes the top: a box 100 high
    // with fraction 0.6 keeps its lower 60.
    return {box.origin, {box.size.width, box.size.height * fraction}};
}

}  // namespace

CPaoKuMode::CPaoKuMode() : CMiniGame(kMode) {
    m_enableTouch = true;
}

CPaoKuMode* CPaoKuMode::create() {
    return tf::createWith(new CPaoKuMode(), [](CPaoKuMode* scene) { return scene->init(); });
}

// With a player's tile spanning y 0 to 100, only 0 to 60 counts, so a falling tile whose bottom is
// at 70 does not hit yet. The upper fifth of the falling tile is ignored as well, which matters
// when the player slides in beside it.
bool CPaoKuMode::collides(const tf::Rect& player, const tf::Rect& obstacle) {
    return lowerPart(player, kPlayerHitHeight)
        .intersectsRect(lowerPart(obstacle, kObstacleHitHeight));
}

bool CPaoKuMode::init() {
    if (!CMiniGame::init()) return false;
    XingXing::showRandomPick(this, kRandomPickOrder, "cai_20.png", "bk_t_97.png");
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("paokuRes.plist");
    const tf::Size win = winSize();
    if (tf::Scale9Sprite* background = zok_CreateScale9Sprite("paokubg.png", win)) {
        background->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(background);
    }
    addLines();

    m_leftArrow = zok_CreateSprite("jiantou.png");
    m_leftArrow->setPosition(120.f, 120.f);
    addChild(m_leftArrow);
    m_rightArrow = zok_CreateSprite("jiantou.png");
    m_rightArrow->setPosition(360.f, 120.f);
    m_rightArrow->setFlippedX(true);
    addChild(m_rightArrow);

    m_player = zok_CreateSprite(kBlock);
    // The tag holds the player's lane, 0 to 2 from the left, and getLane reads it back; 1 is the
    // middle.
    m_player->setTag(1);
    m_player->setColor(getConfigColor());
    addChild(m_player);
    // Falling tiles get a parent of their own, so that removing all its children leaves the player
    // and the labels alone.
    m_obstacleLayer = tf::Node::create();
    addChild(m_obstacleLayer);
    addScorePlate();
    return true;
}

void CPaoKuMode::addLines() {
    const tf::Size win = winSize();
    m_leftLines = CBackgroundControl::create(kLine, kLine, CBackgroundControl::kDown);
    m_rightLines = CBackgroundControl::create(kLine, kLine, CBackgroundControl::kDown);
    if (!m_leftLines || !m_rightLines) return;
    m_leftLines->setPositionX(-kLinesOffset);
    m_rightLines->setPositionX(kLinesOffset);
    m_rightLines->setFlipedX(true);
    addChild(m_leftLines);
    addChild(m_rightLines);

    // In a window 480 wide the borders stand at 175 and 305, halfway between the lane centres at
    // 110, 240 and 370.
    for (const float x : {kBorderInset, win.width - kBorderInset}) {
        tf::Sprite* border = zok_CreateSprite("pkline.png");
        border->setPosition(x, win.height * 0.5f);
        const float height = border->getContentSize().height;
        // Stretches the border over the full window height; a sprite without height would mean a
        // division by zero.
        if (height > 0.f) border->setScaleY(win.height / height);
        border->setColor(tf::Color3B::BLACK);
        addChild(border);
    }
}

void CPaoKuMode::addScorePlate() {
    const tf::Size win = winSize();
    tf::Sprite* plate = zok_CreateSprite("pksetBtn.png");
    const float plateHeight = plate->getContentSize().height;
    plate->setPosition(win.width * 0.5f, win.height - plateHeight * 0.5f);
    addChild(plate);

    m_tipPanel = zok_CreateTipPanel("ts_bg_1.png", "tsn_t_7.png");
    m_tipPanel->setPosition(win.width * 0.5f,
                            plate->getPositionY() - plateHeight * 0.5f - kTipBelowPlate);
    addChild(m_tipPanel);

    m_scoreLabel = tf::Label::createWithCharMap("pknum1.png", 20, 30, '0');
    if (!m_scoreLabel) return;
    m_scoreLabel->setAnchorPoint({0.5f, 0.5f});
    m_scoreLabel->setColor(kScoreColour);
    m_scoreLabel->setString("0");
    m_scoreLabel->setPosition(plate->getPosition());
    addChild(m_scoreLabel);
}

int CPaoKuMode::getLane() const {
    return m_player->getTag();
}

void CPaoKuMode::onEnter() {
    CMiniGame::onEnter();
    onRestart();
}

// Resets the state only. The frame update and the spawn timer must already be stopped, as
// stopRunning leaves them.
void CPaoKuMode::onRestart() {
    if (m_leftLines) m_leftLines->stop();
    if (m_rightLines) m_rightLines->stop();
    m_score = 0;
    m_isOver = false;
    m_obstacleLayer->removeAllChildren();
    // m_obstacles points at the children just removed, so the two must be emptied together.
    m_obstacles.clear();
    m_fallSpeed = kStartFallSpeed;
    m_player->setTag(1);
    m_player->setPosition(laneX(1), kPlayerY);
    m_tipPanel->setVisible(true);
    showScore();
    m_leftArrow->setVisible(true);
    m_rightArrow->setVisible(true);
}

bool CPaoKuMode::TouchBegin(tf::Touch*, tf::Event*) {
    if (m_isOver) return false;
    m_swiped = false;
    // The visible tip panel doubles as the sign that the run has not begun, so only the first
    // touch starts it.
    if (m_tipPanel->isVisible()) startRunning();
    return true;
}

void CPaoKuMode::startRunning() {
    m_leftArrow->setVisible(false);
    m_rightArrow->setVisible(false);
    m_tipPanel->setVisible(false);
    if (m_leftLines) m_leftLines->start();
    if (m_rightLines) m_rightLines->start();
    scheduleUpdate();
    // onCreateBlocks schedules itself again under the same key with a new interval, so the one
    // second applies to the first tile only.
    schedule([this](float dt) { onCreateBlocks(dt); }, kFirstSpawn, kSpawnKey);
}

void CPaoKuMode::TouchMoved(tf::Touch* touch, tf::Event*) {
    // One lane per touch: once a swipe has moved the tile, further moves are ignored until the
    // finger lifts. The second test covers a finger still down when the game ends.
    if (m_swiped || m_isOver) return;
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    // This is the step since the last move event, not the length of the whole drag, so a slow drag
    // made of steps of 5 or less does nothing.
    if (std::fabs(dx) <= kSwipeDistance) return;
    int lane = getLane();
    if (dx > 0.f && lane < kLanes - 1) {
        ++lane;
        m_swiped = true;
    } else if (dx < 0.f && lane >= 1) {
        --lane;
        m_swiped = true;
    }
    m_player->setTag(lane);
    // At the wall the swipe still plays its note, and a later move of the same touch may
    // still change the lane the other way.
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    // The new move goes to the lane's own x and not by a distance, so cutting off an unfinished
    // one leaves no error.
    m_player->stopAllActions();
    m_player->runAction(tf::MoveTo::create(kLaneMoveTime, {laneX(lane), m_player->getPositionY()}));
}

void CPaoKuMode::TouchEnded(tf::Touch*, tf::Event*) {
    m_swiped = false;
}

void CPaoKuMode::onCreateBlocks(float) {
    const tf::Size win = winSize();
    tf::Sprite* obstacle = zok_CreateSprite(kBlock);
    obstacle->setColor(kObstacleColour);
    const int lane = static_cast<int>(tf::Random::lrand48() % kLanes);
    obstacle->setPosition(laneX(lane), win.height + 100.f);
    m_obstacleLayer->addChild(obstacle);
    m_obstacles.push_back(obstacle);
    if (m_isOver) return;

    const long r = tf::Random::lrand48() % 10;
    // r is 0 to 9, so the next tile comes after 1.0 to 1.9 seconds: r 0 gives 0.5 + 0.5, r 9 gives
    // 1.4 + 0.5. The wait runs on the scheduler's clock, so at twice the speed it is half as long
    // in real time.
    const float next = static_cast<float>(r + 5) / 10.f + 0.5f;
    schedule([this](float dt) { onCreateBlocks(dt); }, next, kSpawnKey);
    // Fifty steps of 0.02 add up to a hair below 2 in floats; within half a step it is 2.
    const float scale = scheduler()->getTimeScale();
    if (scale >= kMaxTimeScale) return;
    float raised = scale + kTimeScaleStep;
    if (raised > kMaxTimeScale - kTimeScaleStep * 0.5f) raised = kMaxTimeScale;
    scheduler()->setTimeScale(raised);
}

void CPaoKuMode::update(float dt) {
    // The speed grows by 1 unit per second of game time: 500 at the start, 510 after ten seconds.
    m_fallSpeed += dt;
    const tf::Rect player = m_player->getBoundingBox();
    for (tf::Sprite* obstacle : m_obstacles) {
        obstacle->setPositionY(obstacle->getPositionY() - dt * m_fallSpeed);
        if (collides(player, obstacle->getBoundingBox())) {
            onHit(obstacle);
            // Leaves at once: the hit ends the run, so the remaining tiles stay put and nothing is
            // scored in this frame.
            return;
        }
    }
    if (m_obstacles.empty()) return;
    tf::Sprite* oldest = m_obstacles.front();
    // Tiles start at one height and fall at one speed, so the front of the queue is the lowest.
    // They appear at least a second apart, so checking one per frame is enough.
    if (oldest->getPositionY() < -oldest->getContentSize().height) {
        // Taken out of the queue before it leaves the scene, so that the queue does not hold a
        // tile that may be gone.
        m_obstacles.pop_front();
        oldest->removeFromParent();
        ++m_score;
        showScore();
    }
}

void CPaoKuMode::onHit(tf::Sprite* obstacle) {
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    obstacle->runAction(tf::Blink::create(1.f, 8));
    m_isOver = true;
    // Has its own key, so stopRunning below does not cancel it. The delay leaves room for the
    // one-second blink.
    scheduleOnce([this](float dt) { onFaild(dt); }, kFailDelay, kFailKey);
    stopRunning();
}

void CPaoKuMode::stopRunning() {
    unscheduleUpdate();
    unschedule(kSpawnKey);
    if (m_leftLines) m_leftLines->stop();
    if (m_rightLines) m_rightLines->stop();
}

void CPaoKuMode::onFaild(float) {
    scheduler()->setTimeScale(1.f);
    // The tiles stay visible through the delay after the hit and are cleared only here.
    m_obstacleLayer->removeAllChildren();
    m_obstacles.clear();
    m_isOver = true;
    ResultHandOff{kMode, "", "paoku", static_cast<float>(m_score), kResultBackground}.replace(this);
}

void CPaoKuMode::onExit() {
    stopRunning();
    // However the game is left, no later screen may run at this game's speed.
    scheduler()->setTimeScale(1.f);
    CMiniGame::onExit();
}

void CPaoKuMode::showScore() {
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_score));
}
