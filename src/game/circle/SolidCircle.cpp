/*
 * Draws a disc inside a circle and, while growth is allowed, enlarges it each frame until it
 * leaves too little room for the hero or comes close to the rim. The radius is the true state and
 * the sprite's scale is derived from it. Growth needs a Circle as parent, and the hero is reached
 * from there through the circle's manager and layer.
 */
#include "game/circle/SolidCircle.h"

#include "game/circle/Circle.h"
#include "game/circle/CircleLayer.h"
#include "game/circle/CircleManager.h"
#include "game/circle/Hero.h"
#include "game/ui/Tools.h"

namespace {

// Part of the runner's height that must fit between the disc and the rim.
constexpr float kRoomFactor = 0.8f;

}  // namespace

SolidCircle* SolidCircle::create() {
    return tf::createWith(new SolidCircle(), [](SolidCircle* disc) {
        if (!disc->initWithSpriteFrame(zok_GetSpriteFrame("circle_solid.png"))) return false;
        disc->setRadius(kStartRadius);
        return true;
    });
}

void SolidCircle::onEnter() {
    tf::Sprite::onEnter();
    scheduleUpdate();
}

void SolidCircle::setRadius(float radius) {
    m_radius = radius;
    // The picture's disc ends one point inside its edge.
    const float pictureRadius = getContentSize().width * 0.5f - 1.f;
    // A picture 202 points wide has a disc radius of 100, so a radius of 50 gives scale 0.5. The
    // check avoids dividing by zero for an empty picture.
    if (pictureRadius > 0.f) setScale(radius / pictureRadius);
}

void SolidCircle::setColor4B(const tf::Color4B& color) {
    m_color4B = color;
    // The sprite takes only red, green and blue; alpha is kept in m_color4B alone.
    setColor({color.r, color.g, color.b});
}

// The growth speed and the colour are not touched, so whoever reuses the disc sets them.
void SolidCircle::reset() {
    setRadius(kStartRadius);
    m_canUpdateRadius = false;
    m_havePassed = false;
}

void SolidCircle::update(float dt) {
    if (!m_canUpdateRadius) return;
    auto* circle = dynamic_cast<Circle*>(getParent());
    if (!circle) return;
    // The growth value is in points per second, so the speed does not depend on the frame rate.
    setRadius(m_radius + m_addRadiusOnce * dt);
    const float room = circle->getRadius() - m_radius;
    CircleManager* manager = circle->getCircleManager();
    CircleLayer* layer = manager ? manager->getParentLayer() : nullptr;
    Hero* hero = layer ? layer->getHero() : nullptr;
    if (hero && !hero->getIsInGadMode()) {
        // A hero 100 high with its anchor at 0.25 needs 100 x 0.75 x 0.8 = 60 points: a room of 60
        // still passes, 59 ends the game.
        const float needed =
            hero->getContentSize().height * (1.f - hero->getAnchorPoint().y) * kRoomFactor;
        if (needed > room) {
            // Growth stops before the game over is reported, so the next frame does not report it
            // again.
            m_canUpdateRadius = false;
            layer->gameOver(CircleLayer::kDiscReason);
            return;
        }
    }
    // This stop also applies when there is no hero or the hero is exempt from the check above, and
    // it keeps the disc from growing past the rim.
    if (room < kClosestToRim) m_canUpdateRadius = false;
}
