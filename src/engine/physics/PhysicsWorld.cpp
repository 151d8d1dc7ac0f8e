/*
 * Runs a scene's Chipmunk space. Each update places bodies where their nodes are, advances the
 * space in fixed sub-steps, and then moves the nodes to where the simulation took their bodies.
 * Contacts are reported from inside a sub-step, while the space is locked, so bodies removed by a
 * listener are queued and taken out after the last sub-step. The world holds references to its
 * bodies, and body->m_world tells which world a body belongs to.
 */
#include "engine/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scene.h"

namespace tf {

namespace {

const Color4F kSolidColour{1.f, 0.f, 0.f, 1.f};
const Color4F kEdgeColour{0.f, 0.6f, 1.f, 1.f};

// Debian's Chipmunk greets on standard output when its first space is made, and standard
// output carries the script driver's dumps: the greeting goes nowhere.
cpSpace* newSpaceQuietly() {
    static bool greeted = false;
    if (greeted) return cpSpaceNew();
    greeted = true;
    // Text already waiting in the buffer must go out before the redirection, or it would be lost
    // with the greeting.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    // Output is redirected only when the original could be saved, as there would be no way back
    // otherwise.
    if (saved >= 0 && sink >= 0) dup2(sink, STDOUT_FILENO);
    cpSpace* space = cpSpaceNew();
    // The greeting may still sit in the buffer, so it is flushed while output leads to the sink.
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    if (sink >= 0) close(sink);
    return space;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene* scene) : m_scene(scene), m_space(newSpaceQuietly()) {
    // The y axis points up, so a negative value pulls down.
    cpSpaceSetGravity(m_space, cpv(0, -98));
    cpSpaceSetUserData(m_space, this);
    // The default handler serves pairs of collision types that have no handler of their own;
    // attach gives its pieces no type.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(m_space);
    handler->beginFunc = &PhysicsWorld::onBegin;
    handler->userData = this;
}

// Bodies may be referenced elsewhere and outlive the world, so each is detached and its pieces
// taken out before the space is freed. The loop ends because removeBody shortens m_bodies every
// time.
PhysicsWorld::~PhysicsWorld() {
    m_pendingRemovals.clear();
    while (!m_bodies.empty()) removeBody(m_bodies.back());
    cpSpaceFree(m_space);
}

void PhysicsWorld::setGravity(const Vec2& gravity) {
    cpSpaceSetGravity(m_space, cpv(gravity.x, gravity.y));
}

Vec2 PhysicsWorld::getGravity() const {
    const cpVect g = cpSpaceGetGravity(m_space);
    return {static_cast<float>(g.x), static_cast<float>(g.y)};
}

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) return;
    // A Chipmunk body can be in only one space, so the old world lets go first.
    if (body->m_world && body->m_world != this) body->m_world->removeBody(body);
    if (body->m_world != this) {
        body->m_world = this;
        m_bodies.emplace_back(body);
        cpSpaceAddBody(m_space, body->m_cpBody);
        // Makes the next pull place the body at its node, whatever place it had before.
        body->m_synced = false;
    }
    // Shapes added to a body already in the world join it too.
    for (auto& shape : body->m_shapes)
        for (cpShape* piece : shape->m_cpShapes)
            if (!cpSpaceContainsShape(m_space, piece)) cpSpaceAddShape(m_space, piece);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->m_world != this) return;
    // The entry in m_bodies may hold the last reference, and the body is still needed after the
    // erase.
    RefPtr<PhysicsBody> keep(body);
    body->m_world = nullptr;
    m_bodies.erase(std::find(m_bodies.begin(), m_bodies.end(), body));
    // Chipmunk refuses changes to a space during a step. The queue also keeps the body alive, as
    // the space still points to it and its pieces until the step is over.
    if (m_stepping) {
        m_pendingRemovals.emplace_back(body);
        return;
    }
    for (auto& shape : body->m_shapes)
        for (cpShape* piece : shape->m_cpShapes)
            if (cpSpaceContainsShape(m_space, piece)) cpSpaceRemoveShape(m_space, piece);
    if (cpSpaceContainsBody(m_space, body->m_cpBody)) cpSpaceRemoveBody(m_space, body->m_cpBody);
}

void PhysicsWorld::dropPendingRemovals() {
    std::vector<RefPtr<PhysicsBody>> pending;
    // The local list holds the references until the function returns, so a body can be freed only
    // after its pieces have left the space.
    pending.swap(m_pendingRemovals);
    for (auto& body : pending) {
        // Back in the world by now means it only changed places within it.
        if (body->m_world == this) continue;
        for (auto& shape : body->m_shapes)
            for (cpShape* piece : shape->m_cpShapes)
                if (cpSpaceContainsShape(m_space, piece)) cpSpaceRemoveShape(m_space, piece);
        if (cpSpaceContainsBody(m_space, body->m_cpBody))
            cpSpaceRemoveBody(m_space, body->m_cpBody);
    }
}

void PhysicsWorld::update(float dt) {
    // Without time passing, neither nodes nor bodies are touched.
    if (dt <= 0.f) return;
    // A copy: a contact listener may take bodies out while they are being moved.
    const std::vector<RefPtr<PhysicsBody>> bodies = m_bodies;
    for (auto& body : bodies) body->pullFromNode();
    m_carry += dt;
    // The small allowance keeps a frame of exactly four sub-steps from losing one to rounding.
    const int steps = static_cast<int>(std::floor(m_carry / kSubStep + 1e-3f));
    // The unused time waits for the next frame: 2.5 sub-steps run two and carry half of one. When
    // the allowance rounds 3.9995 up to four, the rest would be slightly negative and is held at
    // zero.
    m_carry = std::max(0.f, m_carry - static_cast<float>(steps) * kSubStep);
    // While this is set, removeBody only queues.
    m_stepping = true;
    for (int i = 0; i < steps; ++i) cpSpaceStep(m_space, kSubStep);
    m_stepping = false;
    dropPendingRemovals();
    // This walks the current list and not the copy, so a body taken out during the step no longer
    // moves its node.
    for (auto& body : m_bodies) body->pushToNode();
}

// Chipmunk takes a plain function, so the world comes back through the handler's user data.
cpBool PhysicsWorld::onBegin(cpArbiter* arbiter, cpSpace*, void* data) {
    return static_cast<PhysicsWorld*>(data)->contactBegins(arbiter) ? cpTrue : cpFalse;
}

// Decides once, as two pieces begin to touch. A false answer makes Chipmunk ignore the pair until
// they separate.
bool PhysicsWorld::contactBegins(cpArbiter* arbiter) {
    CP_ARBITER_GET_SHAPES(arbiter, a, b);
    auto* shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(a));
    auto* shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(b));
    if (!shapeA || !shapeB) return false;
    // Two pieces of one body never meet.
    if (shapeA->getBody() == shapeB->getBody()) return false;
    bool collide = shapeA->collidesWith(*shapeB);
    // Reporting does not depend on colliding, so shapes that pass through each other can still be
    // heard. Listeners can turn a collision down but cannot bring about one the masks rule out.
    if (shapeA->reportsContactWith(*shapeB)) {
        // The event lives on the stack, so a listener must not keep a pointer to it after the
        // dispatch.
        PhysicsContact contact(shapeA, shapeB);
        // A listener may remove either body, and these references keep both alive until the
        // dispatch is over.
        RefPtr<PhysicsBody> keepA(shapeA->getBody()), keepB(shapeB->getBody());
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&contact);
        collide = collide && contact.isAccepted();
    }
    return collide;
}

void PhysicsWorld::debugDraw(Renderer& renderer) {
    if (m_debugDrawMask == DEBUGDRAW_NONE) return;
    if (!m_debugNode) m_debugNode = DrawNode::create();
    m_debugNode->clear();
    for (auto& body : m_bodies) {
        const Vec2 at = body->getPosition();
        // Taken straight from Chipmunk, in counter-clockwise radians, because the rotation below
        // needs that sense and not the node's degrees.
        const float angle = static_cast<float>(cpBodyGetAngle(body->m_cpBody));
        const float c = std::cos(angle), s = std::sin(angle);
        // Turns a point of the body's space by the angle and then shifts it: with the body at
        // (100, 50) and a quarter turn, (10, 0) lands on (100, 60).
        auto place = [&](const Vec2& p) {
            return Vec2{at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c};
        };
        for (auto& shape : body->getShapes()) {
            const auto& points = shape->getPoints();
            switch (shape->getKind()) {
                case PhysicsShape::Kind::Circle:
                    m_debugNode->drawCircle(place(shape->getOffset()), shape->getRadius(), angle,
                                            24, true, kSolidColour);
                    break;
                case PhysicsShape::Kind::Polygon:
                    // The remainder joins the last corner to the first. An empty polygon never
                    // enters the loop, so there is no division by zero.
                    for (size_t i = 0; i < points.size(); ++i)
                        m_debugNode->drawLine(place(points[i]),
                                              place(points[(i + 1) % points.size()]), kSolidColour);
                    break;
                case PhysicsShape::Kind::Segment:
                    for (size_t i = 0; i + 1 < points.size(); i += 2)
                        m_debugNode->drawLine(place(points[i]), place(points[i + 1]), kEdgeColour);
                    break;
            }
        }
    }
    // The points are in world space already, so the node is drawn without a transform of its own.
    m_debugNode->visit(renderer, AffineTransform::IDENTITY);
}

}  // namespace tf
