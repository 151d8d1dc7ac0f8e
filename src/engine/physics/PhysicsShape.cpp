/*
 * Describes one piece of a body's outline and turns it into Chipmunk shapes. The factories only
 * record kind, material, radius and points; attach, called by PhysicsBody::addShape, builds the
 * pieces, and PhysicsWorld::addBody puts them into the space. Area and moment feed the body's
 * mass, while the two mask tests are asked by the world when a contact begins. Points are stored
 * in the body's space with any offset already added.
 */
#include "engine/physics/PhysicsShape.h"

#include <chipmunk/chipmunk.h>

#include <cmath>

#include "engine/physics/PhysicsBody.h"

namespace tf {

namespace {

std::vector<cpVect> toCp(const std::vector<Vec2>& points) {
    std::vector<cpVect> out;
    out.reserve(points.size());
    for (const Vec2& p : points) out.push_back(cpv(p.x, p.y));
    return out;
}

// The simulation stops the program on a negative or undefined material value.
float nonNegative(float value) {
    return std::isfinite(value) && value > 0.f ? value : 0.f;
}

// The autorelease pool holds the new shape, so a caller that wants to keep it must take its own
// reference, as addShape does.
PhysicsShape* made(PhysicsShape* shape) {
    shape->autorelease();
    return shape;
}

}  // namespace

// The pieces must have left their space by now, because freeing a piece does not take it out.
PhysicsShape::~PhysicsShape() {
    for (cpShape* shape : m_cpShapes) cpShapeFree(shape);
}

PhysicsShape* PhysicsShape::createCircle(float radius, const PhysicsMaterial& material,
                                         const Vec2& offset) {
    auto* shape = new PhysicsShape();
    shape->m_kind = Kind::Circle;
    shape->m_material = material;
    // A negative radius counts by its size, and an undefined or infinite one becomes zero.
    shape->m_radius = std::isfinite(radius) ? std::fabs(radius) : 0.f;
    shape->m_offset = offset;
    return made(shape);
}

PhysicsShape* PhysicsShape::createBox(const Size& size, const PhysicsMaterial& material,
                                      const Vec2& offset) {
    // A box is a polygon of four corners around its centre: 20 by 10 gives (-10, -5), (10, -5),
    // (10, 5) and (-10, 5).
    const float w = size.width / 2.f, h = size.height / 2.f;
    return createPolygon({{-w, -h}, {w, -h}, {w, h}, {-w, h}}, material, offset);
}

PhysicsShape* PhysicsShape::createPolygon(const std::vector<Vec2>& points,
                                          const PhysicsMaterial& material, const Vec2& offset) {
    auto* shape = new PhysicsShape();
    shape->m_kind = Kind::Polygon;
    shape->m_material = material;
    shape->m_offset = offset;
    // The offset goes into the corners here, so code that reads m_points must not add m_offset
    // again.
    for (const Vec2& p : points) shape->m_points.push_back(p + offset);
    return made(shape);
}

PhysicsShape* PhysicsShape::createEdgeSegment(const Vec2& from, const Vec2& to,
                                              const PhysicsMaterial& material, float border) {
    auto* shape = new PhysicsShape();
    shape->m_kind = Kind::Segment;
    shape->m_material = material;
    // Chipmunk's segment radius reaches out to both sides of the line, so a border of 1 becomes a
    // radius of 0.5.
    shape->m_radius = std::isfinite(border) ? std::fabs(border) / 2.f : 0.f;
    shape->m_points = {from, to};
    return made(shape);
}

PhysicsShape* PhysicsShape::createEdgeBox(const Size& size, const PhysicsMaterial& material,
                                          float border, const Vec2& offset) {
    // The two empty points are placeholders: the call sets kind, material and radius, and the real
    // walls replace the points below.
    auto* shape = createEdgeSegment({}, {}, material, border);
    const float w = size.width / 2.f, h = size.height / 2.f;
    const Vec2 corners[4] = {offset + Vec2{-w, -h}, offset + Vec2{w, -h}, offset + Vec2{w, h},
                             offset + Vec2{-w, h}};
    shape->m_offset = offset;
    shape->m_points.clear();
    for (int i = 0; i < 4; ++i) {
        shape->m_points.push_back(corners[i]);
        // The remainder closes the box: the last wall runs from corner 3 back to corner 0. The
        // list ends up with eight points, two for each wall.
        shape->m_points.push_back(corners[(i + 1) % 4]);
    }
    return shape;
}

float PhysicsShape::getArea() const {
    switch (m_kind) {
        case Kind::Circle:
            return static_cast<float>(cpAreaForCircle(0, m_radius));
        case Kind::Polygon: {
            const std::vector<cpVect> points = toCp(m_points);
            // The sign of the polygon area follows the turning order, so only its size is used.
            // Fewer than three corners enclose nothing and weigh nothing.
            return points.size() < 3 ? 0.f
                                     : static_cast<float>(std::fabs(cpAreaForPoly(
                                           static_cast<int>(points.size()), points.data(), 0)));
        }
        case Kind::Segment:
            break;
    }
    return 0.f;
}

// Inertia is taken about the body's origin, not the shape's own centre, which is why addShape can
// simply sum it. A circle of mass 2 and radius 10 at offset (30, 0) gives 2 * (100 / 2 + 900) =
// 1900.
float PhysicsShape::getMoment(float mass) const {
    switch (m_kind) {
        case Kind::Circle:
            return static_cast<float>(
                cpMomentForCircle(mass, 0, m_radius, cpv(m_offset.x, m_offset.y)));
        case Kind::Polygon: {
            const std::vector<cpVect> points = toCp(m_points);
            if (points.size() < 3) return 0.f;
            return static_cast<float>(
                cpMomentForPoly(mass, static_cast<int>(points.size()), points.data(), cpvzero, 0));
        }
        case Kind::Segment:
            break;
    }
    return 0.f;
}

bool PhysicsShape::collidesWith(const PhysicsShape& other) const {
    // A shared non-zero group decides alone: two shapes of group -1 pass through each other and
    // two of group 2 collide. Different groups fall through to the masks.
    if (m_group != 0 && m_group == other.m_group) return m_group > 0;
    // Both directions must agree. Category 1 with mask 2 meets category 2 with mask 1, but not
    // category 2 with mask 4, since 1 & 4 is zero.
    return (m_categoryBitmask & other.m_collisionBitmask) != 0 &&
           (other.m_categoryBitmask & m_collisionBitmask) != 0;
}

// Groups play no part here. The contact-test mask starts at zero, so a pair stays unreported until
// both shapes have set theirs.
bool PhysicsShape::reportsContactWith(const PhysicsShape& other) const {
    return (m_categoryBitmask & other.m_contactTestBitmask) != 0 &&
           (other.m_categoryBitmask & m_contactTestBitmask) != 0;
}

// Setting m_body is what makes a later addShape refuse this shape. The pieces are bound to the
// Chipmunk body here but are not yet in a space.
void PhysicsShape::attach(PhysicsBody* body) {
    m_body = body;
    cpBody* cp = body->m_cpBody;
    switch (m_kind) {
        case Kind::Circle:
            m_cpShapes.push_back(cpCircleShapeNew(cp, m_radius, cpv(m_offset.x, m_offset.y)));
            break;
        case Kind::Polygon: {
            const std::vector<cpVect> points = toCp(m_points);
            // With fewer than three corners the shape stays attached but has no piece, so it
            // touches nothing.
            if (points.size() >= 3)
                m_cpShapes.push_back(cpPolyShapeNew(cp, static_cast<int>(points.size()),
                                                    points.data(), cpTransformIdentity, 0));
            break;
        }
        case Kind::Segment:
            // Points are read in pairs, so an edge box makes four pieces and a single segment
            // makes one.
            for (size_t i = 0; i + 1 < m_points.size(); i += 2)
                m_cpShapes.push_back(cpSegmentShapeNew(cp, cpv(m_points[i].x, m_points[i].y),
                                                       cpv(m_points[i + 1].x, m_points[i + 1].y),
                                                       m_radius));
            break;
    }
    for (cpShape* shape : m_cpShapes) {
        // Chipmunk multiplies the elasticities of the two shapes that meet: 0.5 against 0.5
        // bounces with 0.25.
        cpShapeSetElasticity(shape, nonNegative(m_material.restitution));
        cpShapeSetFriction(shape, nonNegative(m_material.friction));
        // The world's contact callback finds its way from a piece back to this shape through this
        // pointer.
        cpShapeSetUserData(shape, this);
    }
}

}  // namespace tf
