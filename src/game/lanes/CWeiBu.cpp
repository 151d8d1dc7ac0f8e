/*
 * Builds the scene once in init and resets it in onEnter; play then waits for the first touch,
 * which hides the tip panel and starts two schedules, one launching flyers and one testing them
 * against the player. A swipe in TouchMoved changes the player's cell, slides the ball there and
 * ends in onBallMoveEnd, where the crystal may be collected. A collision runs onHit, which stops
 * both schedules and leaves onGameOver to pass the score on after a delay. m_moving and m_isOver
 * gate the touch handlers, and m_flyers holds the balls in flight.
 */
#include "game/lanes/CWeiBu.h"

#include <cmath>

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/host/CPlatformDelegate.h"
#include "game/modes/XingXing.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

namespace {

// TouchBegin starts the first two schedules under these names and onHit stops them by the same
// names, so both places have to use the constants.
const char* const kSpawnKey = "createBall";
const char* const kCheckKey = "checkCllosion";
const char* const kEndKey = "onGameOver";
const char* const kBurst = "gemBomb.plist";
constexpr float kSpawnInterval = 1.f;
constexpr float kEndDelay = 0.8f;
// Flyers start this far outside the window.
constexpr float kOutside = 50.f;
constexpr int kVibrateMs = 100;
constexpr int kRandomPickOrder = 10000;
constexpr int kPlateOrder = 2;
constexpr int kScoreOrder = 11;
constexpr int kTipOrder = 100;
constexpr int kFlyerOrder = 33;
constexpr int kBurstOrder = 10;
const tf::Color3B kGrey{128, 128, 128};

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

// Gives 0 to range - 1; range must not be 0.
int randomBelow(int range) {
    return static_cast<int>(tf::Random::lrand48() % range);
}

}  // namespace

CWeiBu::CWeiBu() : CMiniGame(kMode) {
    m_enableTouch = true;
}

CWeiBu* CWeiBu::create() {
    return tf::createWith(new CWeiBu(), [](CWeiBu* scene) { return scene->init(); });
}

bool CWeiBu::init() {
    if (!CMiniGame::init()) return false;
    XingXing::showRandomPick(this, kRandomPickOrder, "cai_23.png", "bk_t_100.png");
    // Red and green run from 0 to 249 but blue from 100 to 254, so the player's ball can't come
    // out black like the flyers.
    m_playerColor = {static_cast<uint8_t>(randomBelow(250)), static_cast<uint8_t>(randomBelow(250)),
                     static_cast<uint8_t>(100 + randomBelow(155))};
    setSceneBgColor(tf::Color4B::WHITE);
    const tf::Size win = winSize();

    tf::Sprite* plate = zok_CreateSprite("setBtn.png");
    plate->setPosition(win.width * 0.5f, win.height - plate->getContentSize().height - 0.6f);
    plate->setColor(kGrey);
    addChild(plate, kPlateOrder);
    m_scoreLabel = zok_CreateRedScoreLabel();
    if (m_scoreLabel) {
        m_scoreLabel->setPosition(plate->getPosition());
        addChild(m_scoreLabel, kScoreOrder);
    }

    m_tipPanel = zok_CreateTipPanel("ts_bg_1.png", "tsn_t_9.png");
    m_tipPanel->setPosition(win.width * 0.5f, win.height * 0.7f);
    addChild(m_tipPanel, kTipOrder);

    m_board = zok_CreateSprite("weibu.png");
    m_board->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(m_board);
    // The cast drops the fraction: a board 400 wide gives cells of 133.
    m_cellW = static_cast<int>(m_board->getContentSize().width / 3.f);
    m_cellH = static_cast<int>(m_board->getContentSize().height / 3.f);

    m_crystal = zok_CreateSprite("crystal_1.png");
    addChild(m_crystal);
    m_player = zok_CreateSprite("ballmin.png");
    m_player->setColor(m_playerColor);
    addChild(m_player);
    return true;
}

// Counts cells from the middle of the board, so column 1, row 1 is the board's own position. With
// the board at x 320 and cells 100 wide, columns 0, 1 and 2 lie at 220, 320 and 420.
tf::Vec2 CWeiBu::cellCentre(int column, int row) const {
    const tf::Vec2& board = m_board->getPosition();
    return {board.x + static_cast<float>(m_cellW * (column - 1)),
            board.y + static_cast<float>(m_cellH * (row - 1))};
}

void CWeiBu::onEnter() {
    CMiniGame::onEnter();
    m_score = 0;
    m_isOver = false;
    if (m_scoreLabel) m_scoreLabel->setString("0");
    m_tipPanel->setVisible(true);
    m_moving = false;
    int column = 1;
    int row = 1;
    // The player starts in the middle cell, so the draw repeats until the crystal gets one of the
    // other eight.
    while (column == 1 && row == 1) {
        column = randomBelow(3);
        row = randomBelow(3);
    }
    m_crystal->setPosition(cellCentre(column, row));
    m_playerCol = 1;
    m_playerRow = 1;
    m_player->setPosition(cellCentre(1, 1));
    m_player->setVisible(true);
}

// The touch that dismisses the tip only starts the game: returning false keeps it from also
// counting as a swipe.
bool CWeiBu::TouchBegin(tf::Touch*, tf::Event*) {
    if (m_isOver) return false;
    if (m_tipPanel->isVisible()) {
        m_tipPanel->setVisible(false);
        schedule([this](float dt) { createBall(dt); }, kSpawnInterval, kSpawnKey);
        schedule([this](float dt) { checkCllosion(dt); }, 0.f, kCheckKey);
        return false;
    }
    // A touch that begins while the ball is still sliding is refused.
    return !m_moving;
}

// Measures the step between two successive touch positions, not the distance from where the touch
// began, so a slow drag may never pass the threshold. The larger axis decides and a tie counts as
// vertical: a step of (12, -15) lowers the row by one. A held touch can move the ball again once
// the previous slide has ended.
void CWeiBu::TouchMoved(tf::Touch* touch, tf::Event*) {
    if (m_moving || m_isOver) return;
    const tf::Vec2 d = touch->getLocation() - touch->getPreviousLocation();
    if (std::fabs(d.x) <= kSwipeDistance && std::fabs(d.y) <= kSwipeDistance) return;
    int column = m_playerCol;
    int row = m_playerRow;
    if (std::fabs(d.x) > std::fabs(d.y)) {
        if (d.x > 0.f && column < 2) ++column;
        if (d.x < 0.f && column > 0) --column;
    } else {
        if (d.y > 0.f && row < 2) ++row;
        if (d.y < 0.f && row > 0) --row;
    }
    // Pushing against the edge of the board changes no cell, so it plays no note and starts no
    // slide.
    if (column == m_playerCol && row == m_playerRow) return;
    // The cell is stored before the slide starts; onBallMoveEnd relies on it being the destination
    // already.
    m_playerCol = column;
    m_playerRow = row;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    m_moving = true;
    m_player->runAction(tf::Sequence::create(
        tf::MoveTo::create(kMoveTime, cellCentre(column, row)),
        tf::CallFuncN::create([this](tf::Node*) { onBallMoveEnd(); }), nullptr));
}

// The crystal is tested only here, when a slide ends. A slide may still finish after a hit, and
// the m_isOver test keeps it from scoring.
void CWeiBu::onBallMoveEnd() {
    m_moving = false;
    if (m_isOver || !m_player->getBoundingBox().intersectsRect(m_crystal->getBoundingBox())) return;
    ++m_score;
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_score));
    burst(m_crystal->getPosition(), m_crystal->getParent(), nullptr);
    int column = randomBelow(3);
    const int row = randomBelow(3);
    // Keeps the crystal out of the player's cell by changing the column only: 0 becomes 1, 1
    // becomes 2 and 2 becomes 1.
    if (column == m_playerCol && row == m_playerRow) column = column < 2 ? column + 1 : 1;
    placeCrystal(column, row);
}

void CWeiBu::placeCrystal(int column, int row) {
    m_crystal->setPosition(cellCentre(column, row));
    // Ends a growth still running from the previous placement, which would otherwise work on the
    // scale together with the new one.
    m_crystal->stopAllActions();
    m_crystal->setScale(0.001f);
    m_crystal->runAction(
        tf::Sequence::create(tf::DelayTime::create(0.1f), tf::ScaleTo::create(0.2f, 1.f), nullptr));
}

// A null colour leaves the effect's own colours in place. Without an effect or a parent nothing is
// shown, and the game goes on.
void CWeiBu::burst(const tf::Vec2& at, tf::Node* parent, const tf::Color3B* colour) {
    tf::ParticleSystem* particles = tf::ParticleSystem::create(kBurst);
    if (!particles || !parent) return;
    if (colour) {
        const tf::Color4F c(tf::Color4B(colour->r, colour->g, colour->b, 255));
        particles->setStartColor(c);
        particles->setEndColor(c);
    }
    particles->setPosition(at);
    particles->setAutoRemoveOnFinish(true);
    parent->addChild(particles, kBurstOrder);
}

void CWeiBu::createBall(float) {
    // The four draws, 0 to 3, are cast straight to Flight, so the range has to match the values of
    // that enum.
    const int k = randomBelow(4);
    launch(static_cast<Flight>(k), randomBelow(3));
}

// For vertical flights `line` is a column and for horizontal ones a row; the other argument of
// cellCentre doesn't matter, as only one coordinate is used. In a window 960 high, Up starts at
// -50 and travels 1010, ending at 960.
tf::Sprite* CWeiBu::launch(Flight flight, int line) {
    const tf::Size win = winSize();
    tf::Vec2 from;
    tf::Vec2 by;
    switch (flight) {
        case Flight::Up:
            from = {cellCentre(line, 0).x, -kOutside};
            by = {0.f, win.height + kOutside};
            break;
        case Flight::Down:
            from = {cellCentre(line, 0).x, win.height + kOutside};
            by = {0.f, -(win.height + kOutside)};
            break;
        case Flight::Right:
            from = {-kOutside, cellCentre(0, line).y};
            by = {win.width + kOutside, 0.f};
            break;
        case Flight::Left:
            from = {win.width + kOutside, cellCentre(0, line).y};
            by = {-(win.width + kOutside), 0.f};
            break;
    }
    tf::Sprite* flyer = zok_CreateSprite("ballmin.png");
    flyer->setColor(tf::Color3B::BLACK);
    flyer->setPosition(from);
    flyer->runAction(tf::Sequence::create(
        tf::MoveBy::create(kFlightTime, by),
        tf::CallFuncN::create([this, flyer](tf::Node*) { doRemoveBall(flyer); }), nullptr));
    addChild(flyer, kFlyerOrder);
    m_flyers.push_back(flyer);
    return flyer;
}

// The list holds plain pointers, so the ball leaves it before its node is removed; otherwise
// checkCllosion could reach a destroyed sprite.
void CWeiBu::doRemoveBall(tf::Node* ball) {
    m_flyers.remove(static_cast<tf::Sprite*>(ball));
    ball->removeFromParent();
}

void CWeiBu::checkCllosion(float) {
    const tf::Rect player = m_player->getBoundingBox();
    for (tf::Sprite* flyer : m_flyers) {
        if (flyer->getBoundingBox().intersectsRect(player)) {
            onHit(flyer);
            // onHit takes the flyer out of the list being walked, so the loop must not go on after
            // it.
            return;
        }
    }
}

// Stopping the check first means a game has one hit, and stopping the spawner means no new ball
// joins the frozen ones. Both bursts read their positions before the flyer is removed.
void CWeiBu::onHit(tf::Sprite* flyer) {
    m_isOver = true;
    unschedule(kCheckKey);
    unschedule(kSpawnKey);
    scheduleOnce([this](float dt) { onGameOver(dt); }, kEndDelay, kEndKey);
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    CPlatformDelegate::doShake(kVibrateMs);
    const tf::Color3B black = tf::Color3B::BLACK;
    burst(flyer->getPosition(), this, &black);
    burst(m_player->getPosition(), this, &m_playerColor);
    m_player->setVisible(false);
    // Stopping the remaining flyers below also cancels their closing callbacks, so they stay in
    // m_flyers until onGameOver.
    doRemoveBall(flyer);
    // The others freeze where they are until the result screen replaces this one.
    for (tf::Sprite* other : m_flyers) other->stopAllActions();
}

void CWeiBu::onGameOver(float) {
    // Removes the nodes directly, since doRemoveBall would erase from the list during the walk.
    for (tf::Sprite* flyer : m_flyers) flyer->removeFromParent();
    m_flyers.clear();
    ResultHandOff{kMode, "", "weibu", static_cast<float>(m_score), std::nullopt}.replace(this);
}
