/*
 * Runs a tap-driven climbing game on the engine's physics world. Taps set the ball's speed,
 * contacts decide the ending, and update adds obstacles ahead, scores them, recycles them and
 * scrolls the view. The ending has two stages: gameOver stops the climb and brings the ground back
 * under the ball, then the landing calls gameOver_callBack, which hands over the score. The
 * obstacles live in a shared pool outside this layer, so the ways out of the game have to empty
 * it.
 */
#include "game/physics/FlySky.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"
#include "game/modes/XingXing.h"
#include "game/physics/FlySkyMasks.h"
#include "game/physics/Obstacle.h"
#include "game/physics/ObstacleManaer.h"
#include "game/physics/PhysicsShapeCache.h"
#include "game/results/ResultHandOff.h"
#include "game/sound/CMusicManager.h"
#include "game/ui/Tools.h"

namespace {

// Together with kGravity this sets the height of a throw: 500 * 500 / (2 * 900) is about 139
// points, reached after about 0.56 seconds.
constexpr float kTapSpeed = 500.f;
constexpr float kGravity = -900.f;
// A ball that lands faster than this bounces off the ground at it, no faster.
constexpr float kLandingSpeed = 100.f;
constexpr float kResultDelay = 0.5f;
constexpr float kBannerDelay = 0.5f;
constexpr int kRandomPickOrder = 100;
constexpr int kPlateOrder = 10;
constexpr int kScoreOrder = 20;
constexpr int kDecorationsPerContainer = 4;
const char* const kDecoration1 = "decorateContainer1";
const char* const kDecoration2 = "decorateContainer2";

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

ObstacleManaer* obstacles() {
    return CSingleton<ObstacleManaer>::getInstance();
}

// setColor takes no alpha, so addHero passes that part on through setOpacity.
tf::Color3B rgb(const tf::Color4B& color) {
    return {color.r, color.g, color.b};
}

// A contact is told by the sum of the tags of its two bodies.
enum ContactSum {
    // The tags are separate powers of two, so a sum names one pair only: 1 + 2 = 3, 2 + 4 = 6, 2 +
    // 8 = 10 and 4 + 4 = 8. A new tag has to be another power of two, or two different pairs could
    // give the same sum.
    kHeroOnGround = kHeroTag + kGroundTag,
    kHeroOnObstacle = kHeroTag + kObstacleTag,
    kHeroOnBottomLine = kHeroTag + kBottomLineTag,
    kObstacleOnObstacle = kObstacleTag + kObstacleTag,
};

}  // namespace

// The scene comes first because the layer needs its physics world during init. If the layer cannot
// be made, the scene is returned without it.
tf::Scene* FlySky::createPhysicsScene() {
    tf::Scene* scene = tf::Scene::createWithPhysics();
    if (!scene) return nullptr;
    if (FlySky* layer = FlySky::create(scene->getPhysicsWorld())) scene->addChild(layer);
    return scene;
}

FlySky* FlySky::create(tf::PhysicsWorld* world) {
    return tf::createWith(new FlySky(), [world](FlySky* layer) { return layer->init(world); });
}

FlySky::~FlySky() {
    unscheduleAllCallbacks();
    stopAllActions();
    FullAdsHandler::getInstance()->cleanFullCallbacks();
    // A replay builds the new game while the old one still exists, and the new one registers
    // itself in init. The old layer must then leave the instance and the obstacle pool alone,
    // since both belong to the new game.
    if (s_instance != this) return;
    setInstance(nullptr);
    // A game left some other way than its end or the back key: its obstacles go with it, so
    // the next game builds its own.
    obstacles()->releaseObstaclePool();
}

// The order matters: initView sets gravity on m_world, and addHero places the ball at the
// m_heroBaseY worked out in initData.
bool FlySky::init(tf::PhysicsWorld* world) {
    if (!Layer::init() || !world) return false;
    setInstance(this);
    m_world = world;
    initData();
    initListener();
    initView();
    return true;
}

void FlySky::initData() {
    if (GameData::getInstance()->getSuiJi()) {
        if (tf::LayerColor* pick = XingXing::addBackLayer("cai_25.png", "bk_t_102.png", "")) {
            addChild(pick, kRandomPickOrder);
            pick->runAction(tf::Sequence::create(tf::DelayTime::create(1.f),
                                                 tf::RemoveSelf::create(), nullptr));
        }
    }
    const tf::Size win = winSize();
    // Heights follow the window. At 800 points high, obstacles are 480 apart, the first is at 560
    // and the ball waits at 280.
    m_obstacleGap = 0.6f * win.height;
    m_firstObstacleY = 0.7f * win.height;
    m_heroBaseY = 0.35f * win.height;
    m_passCount = 0;
    m_lastObstacle = nullptr;
    m_isGameOver = false;
    m_isGameOverCallBack = false;
    PhysicsShapeCache::getInstance()->addShapesWithFile("rotateShape.plist");
}

void FlySky::initListener() {
    auto* touch = tf::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](tf::Touch* t, tf::Event* e) { return onTap(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* contact = tf::EventListenerPhysicsContact::create();
    contact->onContactBegin = [this](tf::PhysicsContact& c) { return onContactBegin(c); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(contact, this);
    auto* keys = tf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](tf::EventKeyboard::KeyCode code, tf::Event* e) {
        onKeyReleased(code, e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void FlySky::initView() {
    const tf::Size win = winSize();
    addChild(tf::LayerColor::create({250, 250, 250, 255}), -1);

    tf::Sprite* plate = zok_CreateSprite("numberbg.png");
    plate->setPosition(0.5f * win.width, win.height - plate->getContentSize().height);
    addChild(plate, kPlateOrder);
    m_scoreLabel = tf::Label::createWithCharMap("num_blue.png", 17, 25, '-');
    m_scoreLabel->setAnchorPoint(tf::Vec2::ANCHOR_MIDDLE);
    m_scoreLabel->setPosition(perVec2(0.5f, 0.5f, plate));
    m_scoreLabel->setString("0");
    plate->addChild(m_scoreLabel, kScoreOrder);

    // Only what hangs below m_view scrolls with the ball. The score plate, the ground and the
    // bottom line are children of this layer instead, so they keep their place in the window
    // unless moved themselves.
    m_view = tf::Layer::create();
    addChild(m_view);
    m_obstacleLayer = tf::Layer::create();
    m_view->addChild(m_obstacleLayer);
    addDecorations();
    addGround();
    addBottomLine();
    addHero();
    m_world->setGravity({0.f, kGravity});
    // Until the first tap the ball bobs 25 points up and back without gravity, one round taking
    // 0.55 seconds. The two moves cancel out, so it does not wander from its starting height.
    m_hero->runAction(tf::RepeatForever::create(
        tf::Sequence::create(tf::EaseOut::create(tf::MoveBy::create(0.25f, {0.f, 25.f}), 1.1f),
                             tf::EaseIn::create(tf::MoveBy::create(0.25f, {0.f, -25.f}), 1.2f),
                             tf::DelayTime::create(0.05f), nullptr)));
    // Updates run before the first tap too, so the first obstacles are already in place while the
    // ball waits.
    scheduleUpdate();
}

void FlySky::addDecorations() {
    const float h = winSize().height;
    for (int n = 0; n < 2; ++n) {
        tf::Node* container = tf::Node::create();
        for (int i = 0; i < kDecorationsPerContainer; ++i) {
            tf::Sprite* table = zok_CreateSprite("table.png");
            // The tables alternate between left and right at 0.1, 0.37, 0.64 and 0.91 of the
            // window height.
            table->setPosition(i % 2 == 0 ? 120.f : 360.f, (0.1f + 0.27f * i) * h);
            table->setScale(2.f);
            container->addChild(table);
        }
        // The second set waits a screen higher.
        container->setPositionY(static_cast<float>(n) * h);
        // The names carry the order: followHero takes the container named kDecoration1 as the
        // lower one and swaps the names when it moves it.
        m_view->addChild(container, 0, n == 0 ? kDecoration1 : kDecoration2);
    }
}

void FlySky::addGround() {
    const tf::Size win = winSize();
    const tf::Size size{win.width, 0.3f * win.height};
    m_ground = Obstacle::createPiece(size, obstacles()->getCreateObsColor());
    m_ground->setPosition(0.5f * win.width, 0.f);
    m_groundBody = tf::PhysicsBody::createEdgeBox(size, {}, 3.f);
    m_groundBody->setTag(kGroundTag);
    // The mask 0xfffd leaves out bit 0x2, the obstacles' category, and keeps the ball's bit 0x1.
    // The ball therefore lands on the ground while obstacles pass through it.
    m_groundBody->setCollisionBitmask(ground_Col);
    m_groundBody->setContactTestBitmask(ground_Con);
    m_ground->setPhysicsBody(m_groundBody);
    addChild(m_ground);
}

void FlySky::addBottomLine() {
    tf::Node* line = tf::Node::create();
    tf::PhysicsBody* body =
        tf::PhysicsBody::createEdgeSegment({-20.f, 0.f}, {winSize().width, 0.f}, {}, 3.f);
    body->setTag(kBottomLineTag);
    // The mask 0xfffc has neither the ball's bit nor the obstacles', so nothing of theirs is
    // stopped here. The contact mask 0x1 still matches the ball, which is how falling out of the
    // window gets reported.
    body->setCollisionBitmask(ground_Line_Col);
    body->setContactTestBitmask(ground_Con);
    line->setPhysicsBody(body);
    addChild(line);
}

void FlySky::addHero() {
    m_hero = zok_CreateSprite("qt_pic_1.png");
    const tf::Color4B color = obstacles()->getCreateHeroColor();
    m_hero->setColor(rgb(color));
    m_hero->setOpacity(color.a);
    m_hero->setPosition(0.5f * winSize().width, m_heroBaseY);
    tf::PhysicsBody* body = tf::PhysicsBody::createCircle(m_hero->getContentSize().width / 2.f);
    // Gravity stays off until onTap turns it on. followHero reads the same setting to tell whether
    // the game has begun.
    body->setGravityEnable(false);
    body->setCategoryBitmask(hero_Cat);
    body->setCollisionBitmask(hero_Col);
    body->setContactTestBitmask(hero_Con);
    body->setTag(kHeroTag);
    m_hero->setPhysicsBody(body);
    m_view->addChild(m_hero);
}

void FlySky::onEnter() {
    Layer::onEnter();
    scheduleOnce([](float) { CPlatformDelegate::setBannerVisible(true); }, kBannerDelay,
                 "showBanner");
    // Entering again with the game already over means a replay: this finished scene is swapped for
    // a new one. The early return leaves the play count to the new layer, which adds it in its own
    // onEnter.
    if (m_isGameOver) {
        tf::Director* director = tf::Director::getInstance();
        director->popScene();
        director->pushScene(createPhysicsScene());
        return;
    }
    GameData::getInstance()->addPlayTimesOnce(kMode);
}

bool FlySky::onTap(tf::Touch*, tf::Event*) {
    // Once the ball is down for good, a tap cannot throw it up again.
    if (m_isGameOver || m_isGameOverCallBack) return false;
    // This ends the waiting bob, or a pulse left over from the last tap. ScaleTo aims at fixed
    // sizes, so a pulse cut short is put right by the next one and quick taps do not shrink the
    // ball for good.
    m_hero->stopAllActions();
    tf::PhysicsBody* body = m_hero->getPhysicsBody();
    body->setGravityEnable(true);
    // The speed is set, not added, so a tap throws the ball equally high whether it was falling or
    // rising.
    body->setVelocity({0.f, kTapSpeed});
    m_hero->runAction(tf::Sequence::create(tf::ScaleTo::create(0.1f, 0.7f),
                                           tf::ScaleTo::create(0.1f, 1.f), nullptr));
    CSingleton<CMusicManager>::getInstance()->doPlayMusic(true);
    return true;
}

bool FlySky::onContactBegin(tf::PhysicsContact& contact) {
    tf::PhysicsBody* a = contact.getShapeA()->getBody();
    tf::PhysicsBody* b = contact.getShapeB()->getBody();
    // The two bodies can come in either order, and a sum does not depend on it. Where the ball
    // itself is needed, its tag picks it out.
    switch (a->getTag() + b->getTag()) {
        case kHeroOnGround: {
            tf::PhysicsBody* hero = a->getTag() == kHeroTag ? a : b;
            if (std::abs(hero->getVelocity().y) > kLandingSpeed)
                hero->setVelocity({0.f, kLandingSpeed});
            gameOver_callBack();
            return true;
        }
        case kHeroOnObstacle:
            gameOver(false);
            return true;
        case kHeroOnBottomLine:
            gameOver(true);
            return true;
        case kObstacleOnObstacle:
            // Refusing the contact lets obstacles overlap without pushing one another.
            return false;
        default:
            return true;
    }
}

void FlySky::onKeyReleased(tf::EventKeyboard::KeyCode keyCode, tf::Event*) {
    if (keyCode != tf::EventKeyboard::KeyCode::KEY_BACK) return;
    // The pool is shared and outlives this scene, so it is emptied before the scene is popped. The
    // next game then starts without obstacles left over from this one.
    obstacles()->releaseObstaclePool();
    tf::Director::getInstance()->popScene();
}

// The test uses window coordinates, so it follows the scrolling. In a window 800 high the limit is
// 960: when the last obstacle sinks below it, the next goes 480 higher, at about 1440, well out of
// sight. With no obstacle yet, the answer is true.
bool FlySky::needNextObstacle() const {
    return !m_lastObstacle ||
           m_lastObstacle->convertToWorldSpace(tf::Vec2::ZERO).y < 1.2f * winSize().height;
}

// The choice widens with the score: 0 to 5 passed gives Obstacle_Slide, 6 to 10 draws type 0 or 1,
// and from 11 on type 2 joins them. Obstacles are made ahead of the ball, so a new type shows up a
// little after its score is reached.
int FlySky::getCreteObstacleType() const {
    if (m_passCount < 6) return Obstacle_Slide;
    if (m_passCount <= 10) return tf::Random::random(0, 1);
    return tf::Random::random(0, 2);
}

void FlySky::createNextObstacle() {
    Obstacle* obstacle =
        obstacles()->getOrCreateObstacle(static_cast<Obstacle_Type>(getCreteObstacleType()));
    // Without an obstacle nothing changes here, so the next update simply asks again.
    if (!obstacle) return;
    const float y =
        m_lastObstacle ? m_lastObstacle->getPositionY() + m_obstacleGap : m_firstObstacleY;
    obstacle->setPosition(0.5f * winSize().width, y);
    // An obstacle reused from the pool may still hang in the layer, and a node must not be added
    // to a second parent.
    if (!obstacle->getParent()) m_obstacleLayer->addChild(obstacle);
    m_lastObstacle = obstacle;
}

// The ball's height is in the view's space and an obstacle's is in the obstacle layer's, so the
// layer's own offset is added before comparing. With the layer at 0, an obstacle at 560 that is 40
// high counts once the ball is above 600. One obstacle at most is scored per call; a second waits
// for the next frame.
void FlySky::passObs() {
    const float heroY = m_hero->getPositionY();
    const float layerY = m_obstacleLayer->getPositionY();
    for (const auto& [kind, pool] : obstacles()->getPools()) {
        for (Obstacle* obstacle : pool) {
            if (!obstacle->getActive() || obstacle->getHadPassed()) continue;
            if (heroY <= layerY + obstacle->getPositionY() + obstacle->getObsHeight()) continue;
            ++m_passCount;
            updateLabel();
            obstacle->setHadPassed(true);
            return;
        }
    }
}

void FlySky::updateLabel() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_passCount);
    m_scoreLabel->setString(text);
}

void FlySky::update(float) {
    if (needNextObstacle()) createNextObstacle();
    passObs();
    // Recycling comes after scoring, so passObs sees an obstacle before it can go back to the pool
    // in that frame.
    obstacles()->reCycleObstacle();
    // After the end the view must hold still. followHero would also push the ground down again
    // while gameOver is raising it.
    if (!m_isGameOver) followHero();
}

void FlySky::followHero() {
    const float h = winSize().height;
    const float bottom = m_hero->convertToWorldSpace(tf::Vec2::ZERO).y;
    // Only the part above half the window is scrolled away: with a window 800 high and the ball at
    // 430, the view drops by 30. A falling ball leaves the view where it is.
    if (bottom > 0.5f * h) m_view->setPositionY(m_view->getPositionY() - (bottom - 0.5f * h));
    tf::Node* first = m_view->getChildByName(kDecoration1);
    tf::Node* second = m_view->getChildByName(kDecoration2);
    // When the lower set is a full screen below the window, it jumps two screens up and lands
    // above the other. With sets at 0 and 800, the first goes to 1600. Swapping the names makes
    // the other set the one watched next.
    if (first && second && first->convertToWorldSpace(tf::Vec2::ZERO).y < -h) {
        first->setPositionY(first->getPositionY() + 2.f * h);
        first->setName(kDecoration2);
        second->setName(kDecoration1);
    }
    // The waiting bob also lifts the ball above its base height and would otherwise lower the
    // ground before the first tap.
    if (!m_hero->getPhysicsBody()->isGravityEnabled()) return;
    const float groundHeight = m_ground->getContentSize().height;
    // The ground sinks by as much as the ball has risen, up to its own height. With a base of 280
    // and a ground 240 high, a ball at 380 gives -100 and one at 600 gives -240. The ground is
    // only ever lowered here, so it does not come back when the ball drops.
    const float target =
        std::min(0.f, std::max(m_heroBaseY - m_hero->getPositionY(), -groundHeight));
    if (m_ground->getPositionY() > target) m_ground->setPositionY(target);
}

float FlySky::centreHeightForHero() const {
    const tf::Vec2 world = m_hero->getParent()->convertToWorldSpace(m_hero->getPosition());
    return m_hero->getParent()->convertToNodeSpace({world.x, 0.5f * winSize().height}).y;
}

void FlySky::shakeObstacles() {
    const float w = winSize().width;
    tf::PhysicsBody* body = m_hero->getPhysicsBody();
    // The four moves add up to zero (0.07 - 0.09 + 0.05 - 0.03) and last 0.16 seconds. Gravity
    // returns only after them, so the ball hangs in the air during the shake and then falls.
    m_obstacleLayer->runAction(tf::Sequence::create(
        tf::MoveBy::create(0.05f, {0.f, 0.07f * w}), tf::MoveBy::create(0.07f, {0.f, -0.09f * w}),
        tf::MoveBy::create(0.03f, {0.f, 0.05f * w}), tf::MoveBy::create(0.01f, {0.f, -0.03f * w}),
        tf::CallFunc::create([body] { body->setGravityEnable(true); }), nullptr));
}

// A ball that hits an obstacle while rising is frozen, spun and dropped by shakeObstacles.
// Otherwise it is put at the middle of the window to fall from there, and a ball that fell out
// keeps its speed. No result is shown from here: that waits for the contact with the ground.
void FlySky::gameOver(bool fell) {
    if (m_isGameOver) return;
    m_isGameOver = true;
    tf::PhysicsBody* body = m_hero->getPhysicsBody();
    if (!fell && body->getVelocity().y > 0.f) {
        body->setGravityEnable(false);
        body->setVelocity(tf::Vec2::ZERO);
        shakeObstacles();
        m_hero->runAction(tf::RotateBy::create(0.35f, 360.f));
    } else {
        if (!fell) body->setVelocity(tf::Vec2::ZERO);
        m_hero->setPositionY(centreHeightForHero());
    }
    const tf::Size win = winSize();
    // The obstacles move up half a window while the ground returns to its starting place, giving
    // the ball something to land on. Without that landing gameOver_callBack would not run.
    m_obstacleLayer->runAction(tf::MoveBy::create(0.5f, {0.f, 0.5f * win.height}));
    m_ground->runAction(tf::MoveTo::create(0.15f, {0.5f * win.width, 0.f}));
}

void FlySky::gameOver_callBack() {
    // The ball bounces, so the ground contact can come several times; only the first one schedules
    // a result.
    if (m_isGameOverCallBack) return;
    m_isGameOverCallBack = true;
    CSingleton<CMusicManager>::getInstance()->doPlayError("");
    scheduleOnce(
        [this](float) {
            // The count is read when the delay is over, not when the ball lands. The pool is
            // emptied after the hand-off has taken the scene.
            ResultHandOff{
                .mode = kMode, .recordKey = kRecordKey, .score = static_cast<float>(m_passCount)}
                .replace(getScene());
            obstacles()->releaseObstaclePool();
        },
        kResultDelay, "showResult");
}
