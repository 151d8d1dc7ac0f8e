/*
 * Sets up a root node the size of the visible area and, when made with physics, ties a physics
 * world to it. The world is created before init() runs, is updated through the scheduler between
 * onEnter() and onExit(), and draws its debug shapes after the node tree while the scene is
 * visible.
 */
#include "engine/scene/Scene.h"

#include <climits>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/physics/PhysicsWorld.h"

namespace tf {

namespace {

// After the actions and every game update of the frame, so a body sees where the game put
// its node this frame.
constexpr int kPhysicsPriority = INT_MAX;

}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // The scheduled callback holds a bare pointer to the world, so it must be gone before the
    // unique_ptr frees the world, even if onExit() did not run.
    if (m_physicsWorld && Director::hasInstance())
        getScheduler()->unscheduleUpdate(m_physicsWorld.get());
}

Scene* Scene::create() {
    return createWith(new Scene(), [](Scene* scene) { return scene->init(); });
}

Scene* Scene::createWithPhysics() {
    return createWith(new Scene(), [](Scene* scene) {
        scene->m_physicsWorld = std::make_unique<PhysicsWorld>(scene);
        return scene->init();
    });
}

bool Scene::init() {
    if (!Node::init()) return false;
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Vec2::ANCHOR_MIDDLE;
    m_contentSize = Director::getInstance()->getVisibleSize();
    return true;
}

void Scene::onEnter() {
    Node::onEnter();
    if (PhysicsWorld* world = m_physicsWorld.get())
        getScheduler()->scheduleUpdate(world, kPhysicsPriority,
                                       [world](float dt) { world->update(dt); });
}

void Scene::onExit() {
    if (m_physicsWorld) getScheduler()->unscheduleUpdate(m_physicsWorld.get());
    Node::onExit();
}

void Scene::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    Node::visit(renderer, parentTransform);
    if (m_physicsWorld && isVisible()) m_physicsWorld->debugDraw(renderer);
}

}  // namespace tf
