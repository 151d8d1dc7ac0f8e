/*
 * Builds a physics scene around one layer and turns finger drags into delayed moves of a column of
 * sprites. init() stores the world, then runs initData(), initView() and initListener() in that
 * order, because the view places its sprites from the start position, gap and sheet that
 * initData() prepares. The first touch flips m_started and hides the tip; from the next touch on,
 * each drag step is queued on every segment. Movement comes from actions, not from forces, since
 * the bodies ignore gravity.
 */
#include "game/physics/SnakeMode.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/host/CPlatformDelegate.h"
#include "game/ui/Tools.h"

namespace {

constexpr float kGravity = -900.f;
// Time one drag step takes to play on a segment, once its delay is over.
constexpr float kStepSeconds = 0.02f;
constexpr float kBlockSlideSeconds = 5.f;
constexpr float kBannerDelay = 0.5f;
constexpr int kAllBits = -1;

tf::Size winSize() {
    return tf::Director::getInstance()->getWinSize();
}

// A box body of the sprite's size that neither falls nor turns.
tf::PhysicsBody* floatingBox(const tf::Sprite* sprite) {
    // The body takes the sprite's unscaled content size, so a scale set on the sprite is not
    // counted here.
    tf::PhysicsBody* body = tf::PhysicsBody::createBox(sprite->getContentSize());
    body->setGravityEnable(false);
    body->setRotationEnable(false);
    return body;
}

}  // namespace

tf::Scene* SnakeMode::createPhysicsScene() {
    tf::Scene* scene = tf::Scene::createWithPhysics();
    if (!scene) return nullptr;
    // If the layer cannot be made, the scene is still returned, just without it.
    if (SnakeMode* layer = SnakeMode::create(scene->getPhysicsWorld())) scene->addChild(layer);
    return scene;
}

SnakeMode* SnakeMode::create(tf::PhysicsWorld* world) {
    return tf::createWith(new SnakeMode(),
                          [world](SnakeMode* layer) { return layer->init(world); });
}

SnakeMode::~SnakeMode() {
    unscheduleAllCallbacks();
    stopAllActions();
    // A newer layer may have registered itself before this one is destroyed; clearing the pointer
    // without this test would drop that layer's registration.
    if (s_instance == this) setInstance(nullptr);
}

bool SnakeMode::init(tf::PhysicsWorld* world) {
    // The world is needed by initView(), so a null one fails creation before this layer becomes
    // the instance.
    if (!Layer::init() || !world) return false;
    setInstance(this);
    m_world = world;
    initData();
    initView();
    initListener();
    return true;
}

void SnakeMode::initData() {
    const tf::Size win = winSize();
    m_started = false;
    m_segmentCount = kSegmentCount;
    m_nextPos = {0.5f * win.width, 0.45f * win.height};
    m_gap = 0.005f * win.height;
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("img/Snake.plist");
}

void SnakeMode::initView() {
    const tf::Size win = winSize();
    m_background = zok_CreateSprite("Snake/bg.png");
    const tf::Size& size = m_background->getContentSize();
    // The larger ratio makes the picture cover the window, cropping the other direction: a 480x600
    // picture in a 480x800 window gets max(1, 1.33) = 1.33. The test keeps an empty picture from
    // dividing by zero.
    if (size.width > 0.f && size.height > 0.f)
        m_background->setScale(std::max(win.width / size.width, win.height / size.height));
    m_background->setPosition(0.5f * win.width, 0.5f * win.height);
    addChild(m_background);
    initCubeData();
    addBlock();
    addTip();
    // The segments and the block have gravity switched off in floatingBox(), so this pull does not
    // move them.
    m_world->setGravity({0.f, kGravity});
    m_world->setDebugDrawMask(tf::PhysicsWorld::DEBUGDRAW_ALL);
}

void SnakeMode::initCubeData() {
    for (int i = 0; i < m_segmentCount; ++i) {
        tf::Sprite* segment = zok_CreateSprite("Snake/bvs_yu_2.png");
        segment->setPosition(m_nextPos);
        tf::PhysicsBody* body = floatingBox(segment);
        if (i == 0) {
            // Among the segments, just the head asks for contact events; the block asks for them
            // too.
            body->setContactTestBitmask(kAllBits);
            segment->setName("ball");
            segment->setColor(tf::Color3B::BLUE);
        }
        segment->setPhysicsBody(body);
        addChild(segment);
        m_segments.push_back(segment);
        // Moves the start of the next segment down by one height and one gap. In a window 1000
        // high the head sits at 450 and the gap is 5, so with segments 40 high the second sits at
        // 405.
        m_nextPos.y -= segment->getContentSize().height + m_gap;
    }
}

void SnakeMode::addBlock() {
    const tf::Size win = winSize();
    m_block = zok_CreateSprite("Snake/bvs_fk_1.png");
    m_block->setPosition(0.5f * win.width, 0.6f * win.height);
    tf::PhysicsBody* body = floatingBox(m_block);
    body->setContactTestBitmask(kAllBits);
    m_block->setPhysicsBody(body);
    addChild(m_block);
    // Slides from 0.6 to 0.1 of the window height, crossing the head's starting height of 0.45 on
    // the way.
    m_block->runAction(tf::MoveBy::create(kBlockSlideSeconds, {0.f, -0.5f * win.height}));
}

void SnakeMode::addTip() {
    m_tip = zok_CreateSprite("ts_bg_1.png");
    m_tip->setPosition(perVec2(0.5f, 0.5f));
    tf::Sprite* text = zok_CreateSprite("tsn_t_12.png");
    text->setPosition(perVec2(0.5f, 0.5f, m_tip));
    m_tip->addChild(text);
    addChild(m_tip);
    // The two moves cancel out, so the tip bobs without drifting however long it repeats.
    m_tip->runAction(tf::RepeatForever::create(tf::Sequence::create(
        tf::MoveBy::create(0.5f, {0.f, 10.f}), tf::MoveBy::create(0.5f, {0.f, -10.f}), nullptr)));
}

void SnakeMode::initListener() {
    auto* touch = tf::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](tf::Touch* t, tf::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](tf::Touch* t, tf::Event* e) { onTouchMoved(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
    auto* contact = tf::EventListenerPhysicsContact::create();
    contact->onContactBegin = [](tf::PhysicsContact&) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(contact, this);
    auto* keys = tf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](tf::EventKeyboard::KeyCode code, tf::Event* e) {
        onKeyReleased(code, e);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

bool SnakeMode::onTouchBegan(tf::Touch*, tf::Event*) {
    if (m_started) return true;
    // The first touch only starts the screen: its drag does not move the body.
    m_started = true;
    m_tip->setVisible(false);
    // Returning false gives up this touch, so no onTouchMoved() follows for it.
    return false;
}

void SnakeMode::onTouchMoved(tf::Touch* touch, tf::Event*) {
    // The vertical part of the drag is dropped, which keeps the column's heights unchanged.
    const tf::Vec2 step{touch->getDelta().x, 0.f};
    for (size_t i = 0; i < m_segments.size(); ++i) {
        // The delay grows with the index: the head moves at once, segment 1 after 0.03 s and the
        // last, index 14, after 0.42 s.
        m_segments[i]->runAction(
            tf::Sequence::create(tf::DelayTime::create(static_cast<float>(i) * kFollowLag),
                                 tf::MoveBy::create(kStepSeconds, step), nullptr));
    }
}

void SnakeMode::onEnter() {
    Layer::onEnter();
    scheduleOnce([this](float dt) { onShowBanner(dt); }, kBannerDelay, "showBanner");
    GameData::getInstance()->addPlayTimesOnce(kMode);
}

void SnakeMode::onShowBanner(float) {
    CPlatformDelegate::setBannerVisible(true);
}

void SnakeMode::onKeyReleased(tf::EventKeyboard::KeyCode keyCode, tf::Event*) {
    if (keyCode == tf::EventKeyboard::KeyCode::KEY_BACK) tf::Director::getInstance()->popScene();
}
