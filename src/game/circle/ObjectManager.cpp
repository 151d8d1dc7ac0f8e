/*
 * Keeps circles in one list and marks each as active or free, so that a circle leaving the track
 * can be dressed again instead of being made anew. The list holds a reference to each circle,
 * which keeps it alive while it has no parent. Screens bracket their lifetime with holdPool and
 * releasePool.
 */
#include "game/circle/ObjectManager.h"

#include "engine/core/Director.h"
#include "game/circle/Circle.h"
#include "game/circle/CircleLayer.h"

namespace {

constexpr float kRetireDepth = -0.8f;

}  // namespace

ObjectManager* ObjectManager::getInstance() {
    static ObjectManager* instance = new ObjectManager();
    return instance;
}

void ObjectManager::retireBelow(CircleLayer* layer) {
    if (!layer) return;
    const float limit = kRetireDepth * tf::Director::getInstance()->getWinSize().height;
    for (const tf::RefPtr<Circle>& held : m_circles) {
        Circle* circle = held.get();
        if (!circle->getIsActive() || circle->getParent() != layer) continue;
        // Layer and circle positions are added to get the height on screen. With a window 1280
        // high the limit is -1024: a layer at -3000 retires its circle at 1900 (-1100) and keeps
        // the one at 2000 (-1000).
        if (layer->getPositionY() + circle->getPositionY() >= limit) continue;
        // The layer drops its record first, so it does not go on using a circle that is about to
        // be reset and handed out again.
        layer->forgetCircle(circle);
        circle->clearSelfInfo();
        circle->stopAllActions();
        circle->removeFromParent();
        circle->setIsActive(false);
        circle->setVisible(false);
    }
}

Circle* ObjectManager::getOrCreateCircle(int index, float radius, CircleLayer* layer) {
    // Retiring comes first so that a circle freed here can be reused by this same call.
    retireBelow(layer);
    for (const tf::RefPtr<Circle>& held : m_circles) {
        Circle* circle = held.get();
        if (circle->getIsActive()) continue;
        circle->updateRadius(index, radius);
        // A reused circle may carry the opacity of its last use.
        circle->setOpacity(255);
        circle->setIsActive(true);
        circle->setVisible(true);
        return circle;
    }
    Circle* circle = Circle::create(index, radius);
    if (circle) m_circles.emplace_back(circle);
    return circle;
}

void ObjectManager::removeCircleParent() {
    for (const tf::RefPtr<Circle>& held : m_circles) {
        Circle* circle = held.get();
        circle->clearSelfInfo();
        circle->stopAllActions();
        circle->removeFromParent();
        circle->setIsActive(false);
        circle->setVisible(false);
    }
}

void ObjectManager::holdPool() {
    ++m_holders;
}

void ObjectManager::releasePool() {
    // The count never goes below zero, so a release without a hold cannot cancel a later hold.
    if (m_holders > 0) --m_holders;
    if (m_holders > 0) return;
    // Only the pool's hold goes: the circles still on the left screen's track stay with it, whole
    // and linked, for as long as something keeps that screen. Retired circles carry no links.
    m_circles.clear();
}
