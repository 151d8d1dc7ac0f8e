/*
 * Runs a stacking game in which a platform slides to and fro above the tower until a touch stops
 * it. separatePlatorm compares its left edge with the edge below and snaps it, trims it or ends
 * the game. After a snap or a trim, place makes it the new top, spawns the next platform and
 * raises the score. m_lastPlatform gives the size, height and centre to build on, m_lastLeftEdge
 * the edge to measure against; after each placement both must describe the same platform.
 */
#include "game/climbing/PyrmidMode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/climbing/PlatformSp.h"
#include "game/results/ResultHandOff.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"

namespace {

constexpr float kStartHeight = 35.f;
constexpr float kGap = 2.f;
constexpr int kPlateOrder = 10;
constexpr int kLabelOrder = 20;
constexpr int kPieceOrder = 100;
constexpr int kPraiseOrder = 100;
// The top of the tower is kept under this share of the window.
constexpr float kTopLine = 0.75f;
constexpr int kTowerMoveTag = 7;

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

// Drops away: down 30 points and fading while it turns, then `then` (if any), then gone.
tf::Action* fallAway(float degrees, tf::FiniteTimeAction* then) {
    // The turn leads the sequence, so `then` and the removal wait out the same half second that
    // the move and the fade take.
    std::vector<tf::FiniteTimeAction*> turn = {tf::RotateTo::create(0.5f, degrees)};
    if (then) turn.push_back(then);
    turn.push_back(tf::RemoveSelf::create());
    return tf::Spawn::create(tf::MoveBy::create(0.5f, {0.f, -30.f}), tf::FadeOut::create(0.5f),
                             tf::Sequence::create(turn), nullptr);
}

}  // namespace

PyrmidMode::PyrmidMode() : CMiniGame(kMode) {}

PyrmidMode* PyrmidMode::create() {
    return tf::createWith(new PyrmidMode(), [](PyrmidMode* scene) { return scene->init(); });
}

bool PyrmidMode::init() {
    if (!CMiniGame::init()) return false;
    // initData clears the platform pointers that initView then fills, so it has to come first. The
    // scene fails to start when the first platform could not be made.
    initData();
    initListener();
    initView();
    return m_movingPlatform != nullptr;
}

void PyrmidMode::initData() {
    showRandomPick("cai_26.png", "bk_t_103.png", "");
    // The first platform is 200 points narrower than the window, so its left edge is at 100 when
    // it is centred, whatever the window's width.
    m_lastLeftEdge = 100.f;
    m_lastPlatform = m_movingPlatform = nullptr;
    m_score = 0;
    m_isOver = false;
}

void PyrmidMode::initListener() {
    m_enableTouch = true;
}

void PyrmidMode::initView() {
    const tf::Size win = winSize();
    addChild(tf::LayerColor::create({250, 250, 250, 255}, win.width, win.height), -1);

    addChild(zok_CreateScorePlate(m_scoreLabel, kLabelOrder), kPlateOrder);

    for (int i = 0; i < 4; ++i) {
        tf::Sprite* table = zok_CreateSprite("table.png");
        table->setScale(2.f);
        table->setPosition(i % 2 == 0 ? 120.f : 360.f, (0.1f + 0.27f * i) * win.height);
        addChild(table);
    }

    m_towerLayer = tf::Layer::create();
    addChild(m_towerLayer);
    m_base = zok_CreateSprite("qt_pic_3.png");
    m_base->setAnchorPoint({0.5f, 0.f});
    m_base->setPosition(win.width / 2.f, 0.13f * win.height);
    m_towerLayer->addChild(m_base);

    m_movingPlatform = getNextPlatformSp();
    if (!m_movingPlatform) return;
    m_towerLayer->addChild(m_movingPlatform);
    // Until the first placement the moving platform also stands as the last one, which is why
    // separatePlatorm snaps to the window's centre while the score is 0.
    m_lastPlatform = m_movingPlatform;
}

CMiniGame* PyrmidMode::createAgain() const {
    return create();
}

bool PyrmidMode::TouchBegin(tf::Touch*, tf::Event*) {
    if (m_isOver) return false;
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    separatePlatorm();
    return true;
}

tf::Size PyrmidMode::getNextPlatromSize() const {
    // This reads the size after trimming, so place has to trim a platform before it asks for the
    // next one.
    if (m_lastPlatform) return m_lastPlatform->getContentSize();
    return {winSize().width - 200.f, kStartHeight};
}

tf::Color4B PyrmidMode::getRandomColor4B() {
    const auto channel = [] { return static_cast<uint8_t>(tf::Random::random(80, 190)); };
    const uint8_t r = channel();
    const uint8_t g = channel();
    const uint8_t b = channel();
    return {r, g, b, static_cast<uint8_t>(tf::Random::random(180, 230))};
}

PlatformSp* PyrmidMode::getNextPlatformSp() {
    const float side = tf::Random::rand_0_1();
    const tf::Size size = getNextPlatromSize();
    // Positions are those of centres: at a height of 35 the next centre is 35 + 2 = 37 points up,
    // and the first stands 17.5 + 2 = 19.5 above the top of the base.
    const float w = size.width;
    const float W = winSize().width;
    const float y = m_lastPlatform ? m_lastPlatform->getPositionY() + size.height + kGap
                                   : m_base->getPositionY() + m_base->getContentSize().height +
                                         size.height / 2.f + kGap;
    // Each platform slides a little faster, down to 0.8 s a pass from a score of 50.
    const float pass = std::max(0.8f, 1.8f - 0.02f * static_cast<float>(m_score));
    const bool fromLeft = side > 0.5f;
    // At the ends of a pass the platform touches the window's edge: 280 wide in a window of 480,
    // its centre runs between 140 and 340.
    const float near = fromLeft ? w / 2.f : W - w / 2.f;
    const float far = fromLeft ? W - w / 2.f : w / 2.f;
    // After the first, platforms come in from just outside the window.
    const float startX = m_score == 0 ? near : (fromLeft ? -w / 2.f : W + w / 2.f);

    PlatformSp* platform = PlatformSp::create(size, getRandomColor4B());
    if (!platform) return nullptr;
    platform->setPosition(startX, y);
    // The moves go to fixed points, so a start outside the window is used once; from then on the
    // platform runs between `far` and `near`.
    platform->runAction(tf::RepeatForever::create(tf::Sequence::create(
        tf::MoveTo::create(pass, {far, y}), tf::MoveTo::create(pass, {near, y}), nullptr)));
    return platform;
}

void PyrmidMode::separatePlatorm() {
    PlatformSp* c = m_movingPlatform;
    if (!c || m_isOver) return;
    const float w = c->getContentSize().width;
    const float x = c->getPositionX();
    const float left = c->getLeftEdgePosX();
    // The moving platform is as wide as the one below, so the gap between their left edges is also
    // the length that hangs over, and w - g is the part that rests on the tower.
    const float d = left - m_lastLeftEdge;
    const float g = std::fabs(d);
    const float snap = m_score > 0 ? m_lastPlatform->getPositionX() : winSize().width / 2.f;

    // The full width is kept, and m_lastLeftEdge needs no change because the platform lands
    // exactly over the one below.
    if (g < kPerfect) {
        praise();
        place(c, w, snap);
        return;
    }
    // Without any overlap w - g is zero or negative, so a complete miss ends here too when kMiss
    // is not below zero.
    if (w - g <= kMiss) {
        tipOver(c, d);
        return;
    }
    const float kept = w - g;
    // Overhang on the right: with w 280, the old edge at 100 and the new one at 130, the piece
    // from 380 to 410 falls. The rest is 250 wide with its centre at 270 - 15 = 255, so its left
    // edge, now the one to measure against, is 130.
    if (d > 0.f) {
        dropCutPiece(c, left + kept, g, 45.f);
        m_lastLeftEdge += g;
        place(c, kept, x - g / 2.f);
    } else {
        // Overhang on the left: with the new edge at 80 the piece from 80 to 100 falls, and the
        // rest is 260 wide with its centre at 220 + 10 = 230. Its left edge is 100 as before, so
        // m_lastLeftEdge stays.
        dropCutPiece(c, left, g, -45.f);
        place(c, kept, x + g / 2.f);
    }
}

void PyrmidMode::praise() {
    tf::Sprite* praise = zok_CreateSprite("bk_t_1110.png");
    zok_ToNodeCenter(praise);
    // The picture is not put in the tower layer, so the sinking of the tower does not move it.
    addChild(praise, kPraiseOrder);
    praise->runAction(tf::Sequence::create(tf::MoveBy::create(0.7f, {0.f, 0.3f * winSize().height}),
                                           tf::RemoveSelf::create(), nullptr));
}

void PyrmidMode::tipOver(PlatformSp* platform, float overhang) {
    // Raised at once, so that touches are refused during the half-second fall, before gameOver is
    // called.
    m_isOver = true;
    platform->stopAllActions();
    platform->runAction(
        fallAway(overhang >= 0.f ? 45.f : -45.f, tf::CallFunc::create([this] { gameOver(); })));
}

void PyrmidMode::dropCutPiece(PlatformSp* platform, float from, float width, float degrees) {
    PlatformSp* piece =
        PlatformSp::create({width, platform->getContentSize().height}, platform->getColor4B());
    if (!piece) return;
    // `from` is a left edge but platforms are anchored at their middle, hence the half width. If
    // the piece can't be made, only the falling effect is lost.
    piece->setPosition(from + width / 2.f, platform->getPositionY());
    m_towerLayer->addChild(piece, kPieceOrder);
    piece->runAction(fallAway(degrees, nullptr));
}

void PyrmidMode::place(PlatformSp* platform, float width, float x) {
    // The endless slide has to stop first, or it would carry the platform away from the place set
    // below.
    platform->stopAllActions();
    platform->setContentSize({width, platform->getContentSize().height});
    platform->setPositionX(x);
    m_lastPlatform = platform;
    m_movingPlatform = getNextPlatformSp();
    if (m_movingPlatform) {
        m_towerLayer->addChild(m_movingPlatform);
        // The tower sinks so that the new platform's foot stays at three quarters up.
        const float foot = m_towerLayer->getPositionY() + m_movingPlatform->getPositionY() -
                           m_movingPlatform->getContentSize().height / 2.f;
        // In a window 800 high the line is at 600, so a foot at 620 makes the tower sink by 20. A
        // foot below the line moves nothing.
        const float excess = foot - kTopLine * winSize().height;
        if (excess > 0.f) {
            // A sink still under way is replaced, not added to: the excess was measured from where
            // the layer is now, so it already includes the distance the old move had left.
            m_towerLayer->stopActionByTag(kTowerMoveTag);
            tf::Action* sink = tf::MoveBy::create(0.3f, {0.f, -excess});
            sink->setTag(kTowerMoveTag);
            m_towerLayer->runAction(sink);
        }
    }
    // The next platform already exists by now, so its pace comes from the score before this
    // placement.
    ++m_score;
    updateLabel();
}

void PyrmidMode::updateLabel() {
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(m_score));
}

void PyrmidMode::gameOver() {
    ResultHandOff{kMode, "", "pyramidMode", static_cast<float>(m_score), std::nullopt, true}
        .replace(this);
}
