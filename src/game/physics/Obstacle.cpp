/*
 * Builds the three kinds of obstacle out of nine-slice bars, sets them moving with endless actions
 * and switches them between dangerous and passed. Creation picks a builder by kind; the builder
 * fills the list of parts that fade, gives the bodies their masks and sets the height by which
 * ObstacleManaer tells that an obstacle is below the screen. Marking as passed and resetting are a
 * pair: what the first changes on a turning obstacle, the second must put back before reuse.
 */
#include "game/physics/Obstacle.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseRate.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/physics/FlySkyMasks.h"
#include "game/physics/ObstacleManaer.h"
#include "game/physics/PhysicsShapeCache.h"
#include "game/shell/CSingleton.h"

namespace {

constexpr float kTurnSeconds = 6.f;
constexpr float kFadeSeconds = 1.5f;
constexpr int kTurningOrder = 1;
constexpr int kFadeTag = 15;

float winWidth() {
    return tf::Director::getInstance()->getWinSize().width;
}

tf::Color4B obstacleColor() {
    return CSingleton<ObstacleManaer>::getInstance()->getCreateObsColor();
}

}  // namespace

Obstacle* Obstacle::create(Obstacle_Type kind) {
    return tf::createWith(new Obstacle(), [kind](Obstacle* o) { return o->init(kind); });
}

bool Obstacle::init(Obstacle_Type kind) {
    if (!Node::init()) return false;
    m_obType = kind;
    // Equals the alpha of the colours ObstacleManaer draws, so a reused piece gets back the
    // opacity it was built with.
    m_preAlpha = 200;
    m_active = true;
    m_hadPassed = false;
    initView();
    return true;
}

tf::Scale9Sprite* Obstacle::createPiece(const tf::Size& size, const tf::Color4B& color) {
    tf::Scale9Sprite* piece =
        tf::Scale9Sprite::create("lunhui_hero.png", {0.f, 0.f, 20.f, 20.f}, {1.f, 1.f, 18.f, 18.f});
    // An empty nine-slice stands in when the image gives no sprite, since the lines below use the
    // pointer unchecked.
    if (!piece) piece = tf::Scale9Sprite::create();
    piece->setContentSize(size);
    piece->setColor({color.r, color.g, color.b});
    piece->setOpacity(color.a);
    return piece;
}

void Obstacle::initView() {
    switch (m_obType) {
        case Obstacle_Slide:
            initSlide();
            break;
        case Obstacle_RotateBar:
            initRotateBar();
            break;
        case Obstacle_RotateThree:
            initRotateThree();
            break;
    }
}

// Needs the body attached first: a node without one is left alone. The masks set here replace
// those the shape file gave a rotor's body.
void Obstacle::makeDangerous(tf::Node* node) {
    tf::PhysicsBody* body = node->getPhysicsBody();
    if (!body) return;
    body->setGravityEnable(false);
    body->setCategoryBitmask(Obstacle_Cat);
    body->setCollisionBitmask(Obstacle_Col);
    body->setContactTestBitmask(Obstacle_Con);
    body->setTag(kObstacleTag);
}

void Obstacle::giveBoxBody(tf::Node* node, const tf::Size& size) {
    tf::PhysicsBody* body = tf::PhysicsBody::createBox(size);
    body->setRotationEnable(false);
    node->setPhysicsBody(body);
    makeDangerous(node);
}

void Obstacle::initSlide() {
    const float w = winWidth();
    const tf::Size size{w / 2.f, 30.f};
    // With a window 640 wide, each bar is 320 long and moves between 384 and 160 from the centre,
    // so its inner end goes from 224 to 0 and the two bars just meet. One cycle takes 2.05 s.
    for (float side : {-1.f, 1.f}) {
        tf::Scale9Sprite* bar = createPiece(size, obstacleColor());
        bar->setPosition(side * 0.6f * w, 0.f);
        giveBoxBody(bar, size);
        addChild(bar);
        bar->runAction(tf::RepeatForever::create(tf::Sequence::create(
            tf::EaseIn::create(tf::MoveTo::create(1.f, {side * 0.25f * w, 0.f}), 1.5f),
            tf::DelayTime::create(0.05f),
            tf::EaseOut::create(tf::MoveTo::create(1.f, {side * 0.6f * w, 0.f}), 1.f), nullptr)));
        m_parts.push_back(bar);
    }
    m_obsHeight = 15.f;
}

std::pair<float, float> Obstacle::nextTurns() {
    // Both turning kinds share this flag, and it flips once per obstacle built; one taken from the
    // pool keeps the directions it was built with.
    const bool reverse = isReverse;
    isReverse = !isReverse;
    return reverse ? std::pair{360.f, -360.f} : std::pair{-360.f, 360.f};
}

// The side bars get no body and stay out of m_parts, so they neither report the ball nor fade. At
// width 640 each covers 128 to 320 from the centre.
void Obstacle::addSideBars() {
    const float w = winWidth();
    for (float side : {-1.f, 1.f}) {
        tf::Scale9Sprite* bar = createPiece({0.3f * w, 30.f}, obstacleColor());
        bar->setPosition(side * 7.f * w / 20.f, 0.f);
        addChild(bar);
    }
}

void Obstacle::initRotateBar() {
    const float w = winWidth();
    // At width 640 a bar is 250 long and centred 131 out, so it spans 6 to 256 when level and
    // reaches 125 up when upright; hence the height of half its length.
    const tf::Size size{2.f * w / 5.f - 6.f, 20.f};
    const auto [left, right] = nextTurns();
    for (float side : {-1.f, 1.f}) {
        tf::Scale9Sprite* bar = createPiece(size, obstacleColor());
        bar->setPosition(side * (w / 5.f + 3.f), 0.f);
        giveBoxBody(bar, size);
        addChild(bar, kTurningOrder);
        bar->runAction(tf::RepeatForever::create(
            tf::RotateBy::create(kTurnSeconds, side < 0.f ? left : right)));
        m_parts.push_back(bar);
    }
    addSideBars();
    m_obsHeight = size.width / 2.f;
}

void Obstacle::initRotateThree() {
    const float w = winWidth();
    const tf::Size arm{w / 5.f - 8.f, 20.f};
    const auto [left, right] = nextTurns();
    for (float side : {-1.f, 1.f}) {
        tf::Node* rotor = tf::Node::create();
        rotor->setPosition(side < 0.f ? -(w / 5.f + 4.f) : w / 5.f - 4.f, 0.f);
        if (side > 0.f) rotor->setRotation(180.f);
        // The "rotateThree" shape must be in the cache by now, or the rotor turns without a body.
        PhysicsShapeCache::getInstance()->setBodyOnSprite("rotateThree", rotor);
        makeDangerous(rotor);
        for (float angle : {0.f, 120.f, 240.f}) {
            tf::Scale9Sprite* piece = createPiece(arm, obstacleColor());
            // Anchored at its left end, so the three arms meet in the rotor's centre.
            piece->setAnchorPoint({0.f, 0.5f});
            piece->setRotation(angle);
            rotor->addChild(piece);
            m_parts.push_back(piece);
        }
        addChild(rotor, kTurningOrder);
        rotor->runAction(tf::RepeatForever::create(
            tf::RotateBy::create(kTurnSeconds, side < 0.f ? left : right)));
        m_rotors.push_back(rotor);
    }
    addSideBars();
    m_obsHeight = arm.width;
}

std::vector<tf::Node*> Obstacle::bodyNodes() const {
    return m_obType == Obstacle_RotateThree ? m_rotors : m_parts;
}

void Obstacle::setActive(bool active) {
    m_active = active;
    setVisible(active);
}

void Obstacle::setHadPassed(bool passed) {
    m_hadPassed = passed;
    // A passed slide stays as it was: its bars still close in on a ball that falls back.
    if (!passed || m_obType == Obstacle_Slide) return;
    for (tf::Node* part : m_parts) {
        tf::FadeOut* fade = tf::FadeOut::create(kFadeSeconds);
        // The tag lets resetInitState stop the fade alone and leave the endless turning running.
        fade->setTag(kFadeTag);
        part->runAction(fade);
    }
    for (tf::Node* node : bodyNodes())
        if (tf::PhysicsBody* body = node->getPhysicsBody())
            body->setContactTestBitmask(Obstacle_Con_notHero);
}

void Obstacle::resetInitState() {
    setActive(true);
    m_hadPassed = false;
    for (tf::Node* node : bodyNodes())
        if (tf::PhysicsBody* body = node->getPhysicsBody())
            body->setContactTestBitmask(Obstacle_Con);
    if (m_obType == Obstacle_Slide) return;
    for (tf::Node* part : m_parts) {
        // Stopped before the opacity is set, or a fade still running would lower it again.
        part->stopActionByTag(kFadeTag);
        part->setOpacity(static_cast<uint8_t>(m_preAlpha));
    }
}
