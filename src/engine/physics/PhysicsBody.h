#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/physics/PhysicsShape.h"

struct cpBody;

namespace tf {

class Node;
class PhysicsWorld;

// The physical side of one node (Node::setPhysicsBody). It joins the world of the node's scene
// while the node is running. The body and its node follow each other: before each step a node
// that was moved, turned or carried by a moving parent puts its body there, and after the step
// a dynamic body puts its node where the simulation took it, in the node's parent's space.
// A body that is not dynamic never moves by itself and is pushed by nothing.
class PhysicsBody : public Ref {
  public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& material = {},
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& material = {},
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createPolygon(const std::vector<Vec2>& points,
                                      const PhysicsMaterial& material = {},
                                      const Vec2& offset = Vec2::ZERO);
    // Edge bodies are walls: they start static.
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& material = {},
                                      float border = 1.f, const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createEdgeSegment(const Vec2& from, const Vec2& to,
                                          const PhysicsMaterial& material = {}, float border = 1.f);
    ~PhysicsBody() override;

    // With `addMassAndMoment` the shape's mass and turning inertia join the body's.
    void addShape(PhysicsShape* shape, bool addMassAndMoment = true);
    const std::vector<RefPtr<PhysicsShape>>& getShapes() const { return m_shapes; }
    float getMass() const { return m_mass; }

    void setDynamic(bool dynamic);
    bool isDynamic() const { return m_dynamic; }
    void setGravityEnable(bool enable) { m_gravityEnabled = enable; }
    bool isGravityEnabled() const { return m_gravityEnabled; }
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return m_rotationEnabled; }
    // The share of speed lost per second is 1 − e^−damping.
    void setLinearDamping(float damping) { m_linearDamping = finiteOrZero(damping); }
    float getLinearDamping() const { return m_linearDamping; }
    void setAngularDamping(float damping) { m_angularDamping = finiteOrZero(damping); }
    float getAngularDamping() const { return m_angularDamping; }
    // Speeds above the limits are cut back to them after every sub-step; a limit that is no
    // number of zero or more is none.
    void setVelocityLimit(float limit) { m_velocityLimit = limit >= 0.f ? limit : kNoLimit; }
    float getVelocityLimit() const { return m_velocityLimit; }
    void setAngularVelocityLimit(float limit) {
        m_angularVelocityLimit = limit >= 0.f ? limit : kNoLimit;
    }
    float getAngularVelocityLimit() const { return m_angularVelocityLimit; }

    // Velocity in world points per second; angular velocity in radians per second,
    // counter-clockwise.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    void setAngularVelocity(float radiansPerSecond);
    float getAngularVelocity() const;
    // Where the body is in the world, and its turn in degrees clockwise (as nodes count).
    Vec2 getPosition() const;
    float getRotation() const;

    // The tag names what the body is; the filter setters apply to every shape of the body.
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setGroup(int group);
    void setCategoryBitmask(int mask);
    void setCollisionBitmask(int mask);
    void setContactTestBitmask(int mask);
    // The first shape's masks (all bits, all bits and none for a body without shapes).
    int getCategoryBitmask() const;
    int getCollisionBitmask() const;
    int getContactTestBitmask() const;

    Node* getNode() const { return m_node; }
    PhysicsWorld* getWorld() const { return m_world; }

  private:
    friend class Node;
    friend class PhysicsWorld;
    friend class PhysicsShape;
    PhysicsBody();
    static float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.f; }
    static PhysicsBody* createWithShape(PhysicsShape* shape);
    void updateMassAndMoment();
    // The body's step of velocity: gravity when switched on, damping, then the limits.
    static void integrateVelocity(cpBody* body, double gravityX, double gravityY, double dt);
    // Node → body before a step, body → node after it.
    void pullFromNode();
    void pushToNode();
    void placeInWorld(const Vec2& position, float rotation);

    cpBody* m_cpBody = nullptr;
    std::vector<RefPtr<PhysicsShape>> m_shapes;
    Node* m_node = nullptr;
    PhysicsWorld* m_world = nullptr;
    float m_mass = 0.f;
    float m_moment = 0.f;
    bool m_dynamic = true;
    bool m_gravityEnabled = true;
    bool m_rotationEnabled = true;
    float m_linearDamping = 0.f;
    float m_angularDamping = 0.f;
    float m_velocityLimit = kNoLimit;
    float m_angularVelocityLimit = kNoLimit;
    int m_tag = 0;
    // Where the node stood in the world when the two last agreed: a node found elsewhere
    // before a step was moved by the game and takes its body along.
    Vec2 m_syncedPosition;
    float m_syncedRotation = 0.f;
    bool m_synced = false;
};

}  // namespace tf
