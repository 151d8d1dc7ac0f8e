#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"

struct cpSpace;
struct cpArbiter;

namespace tf {

class DrawNode;
class PhysicsBody;
class Renderer;
class Scene;

// The simulation of one scene (Scene::createWithPhysics). It advances in fixed sub-steps of
// kSubStep seconds, as many as the frame's time holds (the rest carries over), so a run with a
// fixed frame time repeats itself exactly. Contacts that the masks report reach the
// EventListenerPhysicsContact listeners through the event dispatcher when they begin; a
// listener that answers false cancels that collision until the shapes part.
class PhysicsWorld {
  public:
    static constexpr float kSubStep = 1.f / 240.f;
    enum DebugDraw : int {
        DEBUGDRAW_NONE = 0,
        DEBUGDRAW_SHAPE = 1,
        DEBUGDRAW_ALL = DEBUGDRAW_SHAPE
    };

    explicit PhysicsWorld(Scene* scene);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;
    // Bodies join and leave with their nodes; these are for what runs outside a node tree.
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    const std::vector<RefPtr<PhysicsBody>>& getBodies() const { return m_bodies; }

    // One frame of `dt` seconds: nodes to bodies, the sub-steps, bodies to nodes.
    void update(float dt);
    // Outlines of every shape over the scene, in each shape's own colour of kind.
    void setDebugDrawMask(int mask) { m_debugDrawMask = mask; }
    int getDebugDrawMask() const { return m_debugDrawMask; }
    void debugDraw(Renderer& renderer);

    Scene* getScene() const { return m_scene; }

  private:
    static unsigned char onBegin(cpArbiter* arbiter, cpSpace* space, void* data);
    bool contactBegins(cpArbiter* arbiter);
    void dropPendingRemovals();

    Scene* m_scene;
    cpSpace* m_space;
    std::vector<RefPtr<PhysicsBody>> m_bodies;
    // Bodies that left while the simulation was stepping: taken out right after the step.
    std::vector<RefPtr<PhysicsBody>> m_pendingRemovals;
    bool m_stepping = false;
    float m_carry = 0.f;
    int m_debugDrawMask = DEBUGDRAW_NONE;
    RefPtr<DrawNode> m_debugNode;
};

}  // namespace tf
