#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsMaterial.h"

struct cpShape;

namespace tf {

class PhysicsBody;

// One piece of a body's outline, in the body's space (centred on the node's anchor point). A
// solid shape (box, circle, convex polygon) has area and so mass; an edge shape (edge box,
// segment) is a thin wall of `border` points and weighs nothing. Each shape carries its own
// filter: a pair of shapes collides when each one's category shares a bit with the other's
// collision mask, and reports its contact when each one's category shares a bit with the
// other's contact-test mask. Shapes of one non-zero group always collide when the group is
// positive and never when it is negative, whatever their masks.
class PhysicsShape : public Ref {
  public:
    enum class Kind { Circle, Polygon, Segment };

    static PhysicsShape* createCircle(float radius, const PhysicsMaterial& material = {},
                                      const Vec2& offset = Vec2::ZERO);
    static PhysicsShape* createBox(const Size& size, const PhysicsMaterial& material = {},
                                   const Vec2& offset = Vec2::ZERO);
    // The points must outline a convex polygon, in either turning order.
    static PhysicsShape* createPolygon(const std::vector<Vec2>& points,
                                       const PhysicsMaterial& material = {},
                                       const Vec2& offset = Vec2::ZERO);
    static PhysicsShape* createEdgeSegment(const Vec2& from, const Vec2& to,
                                           const PhysicsMaterial& material = {},
                                           float border = 1.f);
    // Four segments around a box of `size` centred on `offset`.
    static PhysicsShape* createEdgeBox(const Size& size, const PhysicsMaterial& material = {},
                                       float border = 1.f, const Vec2& offset = Vec2::ZERO);
    ~PhysicsShape() override;

    Kind getKind() const { return m_kind; }
    bool isSolid() const { return m_kind != Kind::Segment; }
    const PhysicsMaterial& getMaterial() const { return m_material; }
    float getRadius() const { return m_radius; }
    const Vec2& getOffset() const { return m_offset; }
    // Polygon corners, or the ends of each segment one pair after the other.
    const std::vector<Vec2>& getPoints() const { return m_points; }
    float getArea() const;
    float getMass() const { return getArea() * m_material.density; }
    float getMoment(float mass) const;

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setGroup(int group) { m_group = group; }
    int getGroup() const { return m_group; }
    void setCategoryBitmask(int mask) { m_categoryBitmask = mask; }
    int getCategoryBitmask() const { return m_categoryBitmask; }
    void setCollisionBitmask(int mask) { m_collisionBitmask = mask; }
    int getCollisionBitmask() const { return m_collisionBitmask; }
    void setContactTestBitmask(int mask) { m_contactTestBitmask = mask; }
    int getContactTestBitmask() const { return m_contactTestBitmask; }

    // The masks' verdict on a pair, before any contact listener has its say.
    bool collidesWith(const PhysicsShape& other) const;
    bool reportsContactWith(const PhysicsShape& other) const;

    PhysicsBody* getBody() const { return m_body; }

  private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    PhysicsShape() = default;
    // Builds the simulation's pieces on the body's simulated body.
    void attach(PhysicsBody* body);

    Kind m_kind = Kind::Circle;
    PhysicsMaterial m_material;
    float m_radius = 0.f;
    Vec2 m_offset;
    std::vector<Vec2> m_points;
    int m_tag = 0;
    int m_group = 0;
    int m_categoryBitmask = -1;
    int m_collisionBitmask = -1;
    int m_contactTestBitmask = 0;
    PhysicsBody* m_body = nullptr;
    std::vector<cpShape*> m_cpShapes;
};

}  // namespace tf
