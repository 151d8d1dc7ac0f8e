/*
 * Wraps one Chipmunk body and keeps it in step with a scene node. The factories build a shape and
 * hand it to addShape, which sums mass and inertia here and passes the totals on to Chipmunk. In
 * each world update pullFromNode runs before the simulation and pushToNode after it; both compare
 * the node with the last agreed place to tell a move by the game from one by the simulation. Nodes
 * turn clockwise in degrees and Chipmunk counter-clockwise in radians, so angles change sign at
 * this border.
 */
#include "engine/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace tf {

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

// The world turn of a node's space, in degrees clockwise: its own and every ancestor's.
float worldRotation(const Node* node) {
    float rotation = 0.f;
    for (; node; node = node->getParent()) rotation += node->getRotation();
    return rotation;
}

// A node's own position is in its parent's space, so the parent converts it; without a parent it
// is a world position already.
Vec2 worldPositionOf(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

bool finitePositive(float value) {
    return std::isfinite(value) && value > 0.f;
}

}  // namespace

// Mass 1 and infinite inertia are also what updateMassAndMoment gives a body without solid shapes.
// The user data leads integrateVelocity back from the Chipmunk body to this object. The unnamed
// callback argument is the space's damping, ignored because each body has its own.
PhysicsBody::PhysicsBody() : m_cpBody(cpBodyNew(1.0, INFINITY)) {
    cpBodySetUserData(m_cpBody, this);
    cpBodySetVelocityUpdateFunc(m_cpBody, [](cpBody* body, cpVect gravity, cpFloat, cpFloat dt) {
        integrateVelocity(body, gravity.x, gravity.y, dt);
    });
}

PhysicsBody::~PhysicsBody() {
    // Shapes free their own pieces; the world has let go of both by now.
    m_shapes.clear();
    cpBodyFree(m_cpBody);
}

PhysicsBody* PhysicsBody::create() {
    auto* body = new PhysicsBody();
    body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createWithShape(PhysicsShape* shape) {
    PhysicsBody* body = create();
    body->addShape(shape);
    return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material,
                                       const Vec2& offset) {
    return createWithShape(PhysicsShape::createCircle(radius, material, offset));
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material,
                                    const Vec2& offset) {
    return createWithShape(PhysicsShape::createBox(size, material, offset));
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points,
                                        const PhysicsMaterial& material, const Vec2& offset) {
    return createWithShape(PhysicsShape::createPolygon(points, material, offset));
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material,
                                        float border, const Vec2& offset) {
    PhysicsBody* body =
        createWithShape(PhysicsShape::createEdgeBox(size, material, border, offset));
    body->setDynamic(false);
    return body;
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& from, const Vec2& to,
                                            const PhysicsMaterial& material, float border) {
    PhysicsBody* body =
        createWithShape(PhysicsShape::createEdgeSegment(from, to, material, border));
    body->setDynamic(false);
    return body;
}

// The shape is kept by reference and its pieces are built on this body at once. A shape can be
// attached only once, since its pieces are bound to one Chipmunk body.
void PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
    if (!shape || shape->getBody()) {
        log("PhysicsBody::addShape: no shape, or one that belongs to a body already");
        return;
    }
    m_shapes.emplace_back(shape);
    shape->attach(this);
    if (addMassAndMoment) {
        const float mass = shape->getMass();
        // Edge shapes have zero mass and stop here, as do shapes whose density gives a negative or
        // undefined mass. A 10 by 20 box of density 0.1 adds 200 * 0.1 = 20.
        if (finitePositive(mass)) {
            m_mass += mass;
            m_moment += shape->getMoment(mass);
        }
    }
    updateMassAndMoment();
    // For a body already in this world, addBody only adds the pieces the space does not hold yet.
    if (m_world) m_world->addBody(this);
}

void PhysicsBody::updateMassAndMoment() {
    // Chipmunk takes a mass only for dynamic bodies. The totals stay in m_mass and m_moment until
    // the body becomes dynamic again.
    if (!m_dynamic) return;
    // A body without area still moves; it weighs as one unit so the solver can push it.
    cpBodySetMass(m_cpBody, finitePositive(m_mass) ? m_mass : 1.0);
    // Infinite inertia means that no contact can turn the body, which is how rotation is switched
    // off.
    cpBodySetMoment(m_cpBody, m_rotationEnabled && finitePositive(m_moment) ? m_moment : INFINITY);
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (m_dynamic == dynamic) return;
    m_dynamic = dynamic;
    // Bodies that do not move by themselves are kinematic in the simulation: the game still
    // moves them through their nodes, and they push what they move into.
    cpBodySetType(m_cpBody, dynamic ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_KINEMATIC);
    if (!dynamic) {
        cpBodySetVelocity(m_cpBody, cpvzero);
        cpBodySetAngularVelocity(m_cpBody, 0);
    }
    // This must follow the change of type: on turning dynamic, Chipmunk resets mass and inertia,
    // and the totals kept here have to be put back.
    updateMassAndMoment();
}

void PhysicsBody::setRotationEnable(bool enable) {
    m_rotationEnabled = enable;
    // Infinite inertia only prevents new spin, so the spin the body already has is stopped here.
    if (!enable) cpBodySetAngularVelocity(m_cpBody, 0);
    updateMassAndMoment();
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    // Bodies that are not dynamic keep zero velocity, and a NaN let in here would spread to the
    // position at the next step.
    if (m_dynamic && std::isfinite(velocity.x) && std::isfinite(velocity.y))
        cpBodySetVelocity(m_cpBody, cpv(velocity.x, velocity.y));
}

Vec2 PhysicsBody::getVelocity() const {
    const cpVect v = cpBodyGetVelocity(m_cpBody);
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    if (m_dynamic && m_rotationEnabled && std::isfinite(radiansPerSecond))
        cpBodySetAngularVelocity(m_cpBody, radiansPerSecond);
}

float PhysicsBody::getAngularVelocity() const {
    return static_cast<float>(cpBodyGetAngularVelocity(m_cpBody));
}

Vec2 PhysicsBody::getPosition() const {
    const cpVect p = cpBodyGetPosition(m_cpBody);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

float PhysicsBody::getRotation() const {
    return -static_cast<float>(cpBodyGetAngle(m_cpBody)) * kDegreesPerRadian;
}

void PhysicsBody::setGroup(int group) {
    for (auto& shape : m_shapes) shape->setGroup(group);
}

void PhysicsBody::setCategoryBitmask(int mask) {
    for (auto& shape : m_shapes) shape->setCategoryBitmask(mask);
}

void PhysicsBody::setCollisionBitmask(int mask) {
    for (auto& shape : m_shapes) shape->setCollisionBitmask(mask);
}

void PhysicsBody::setContactTestBitmask(int mask) {
    for (auto& shape : m_shapes) shape->setContactTestBitmask(mask);
}

int PhysicsBody::getCategoryBitmask() const {
    return m_shapes.empty() ? -1 : m_shapes.front()->getCategoryBitmask();
}

int PhysicsBody::getCollisionBitmask() const {
    return m_shapes.empty() ? -1 : m_shapes.front()->getCollisionBitmask();
}

int PhysicsBody::getContactTestBitmask() const {
    return m_shapes.empty() ? 0 : m_shapes.front()->getContactTestBitmask();
}

// Chipmunk calls this for each sub-step. Its own update adds gravity and gathered forces and
// scales the speeds; the lines after it correct the spin and then apply the limits.
void PhysicsBody::integrateVelocity(cpBody* cp, double gravityX, double gravityY, double dt) {
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(cp));
    if (!body->m_dynamic) return;
    const cpVect gravity = body->m_gravityEnabled ? cpv(gravityX, gravityY) : cpvzero;
    const double spin = cpBodyGetAngularVelocity(cp);
    // Damping becomes the share of speed kept over dt, so the loss per second does not depend on
    // the length of the sub-step.
    const double linearKeep = std::exp(-body->m_linearDamping * dt);
    cpBodyUpdateVelocity(cp, gravity, linearKeep, dt);
    // The engine damps both speeds alike; the turn keeps its own damping.
    const double angularKeep = std::exp(-body->m_angularDamping * dt);
    // The update left spin * linearKeep plus whatever torque added. Taking that first part out and
    // putting spin * angularKeep in leaves the torque's share alone: spin 2, keeps of 0.5 and 0.9
    // and no torque give 1 - 1 + 1.8 = 1.8.
    double w = cpBodyGetAngularVelocity(cp) - spin * linearKeep + spin * angularKeep;
    if (std::fabs(w) > body->m_angularVelocityLimit)
        w = std::copysign(body->m_angularVelocityLimit, w);
    cpBodySetAngularVelocity(cp, w);
    const cpVect v = cpBodyGetVelocity(cp);
    const double speed = cpvlength(v);
    // Scaling the whole vector keeps its direction. The division is never by zero, because speed
    // is above a limit of zero or more.
    if (speed > body->m_velocityLimit)
        cpBodySetVelocity(cp, cpvmult(v, body->m_velocityLimit / speed));
}

void PhysicsBody::placeInWorld(const Vec2& position, float rotation) {
    cpBodySetPosition(m_cpBody, cpv(position.x, position.y));
    cpBodySetAngle(m_cpBody, -rotation / kDegreesPerRadian);
    // Setting the position does not refresh the shapes' bounds in the space, so they are reindexed
    // at once.
    if (m_world && cpBodyGetSpace(m_cpBody))
        cpSpaceReindexShapesForBody(cpBodyGetSpace(m_cpBody), m_cpBody);
}

void PhysicsBody::pullFromNode() {
    if (!m_node) return;
    const Vec2 position = worldPositionOf(m_node);
    const float rotation = worldRotation(m_node);
    // An unmoved node leaves the body alone, so the simulation's finer position is not overwritten
    // by the node's rounded one. The first pull after joining a world always places the body, as
    // m_synced is false then.
    const bool moved = !m_synced || position.distance(m_syncedPosition) > 1e-4f ||
                       std::fabs(rotation - m_syncedRotation) > 1e-4f;
    if (moved) placeInWorld(position, rotation);
    m_syncedPosition = position;
    m_syncedRotation = rotation;
    m_synced = true;
}

void PhysicsBody::pushToNode() {
    if (!m_node || !m_dynamic) return;
    // A node the game moved during the step (a contact listener, say) keeps its new place,
    // and the body follows it before the next step.
    if (worldPositionOf(m_node).distance(m_syncedPosition) > 1e-4f ||
        std::fabs(worldRotation(m_node) - m_syncedRotation) > 1e-4f)
        return;
    const Vec2 position = getPosition();
    const Node* parent = m_node->getParent();
    // The simulation works in world space, while the node stores its place in its parent's space.
    m_node->setPosition(parent ? parent->convertToNodeSpace(position) : position);
    if (m_rotationEnabled)
        m_node->setRotation(getRotation() - (parent ? worldRotation(parent) : 0.f));
    // Read back from the node rather than taken from the body, so that rounding in the conversions
    // does not look like a move by the game at the next pull.
    m_syncedPosition = worldPositionOf(m_node);
    m_syncedRotation = worldRotation(m_node);
}

}  // namespace tf
