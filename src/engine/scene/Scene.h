#pragma once

#include <memory>

#include "engine/scene/Node.h"

namespace tf {

class PhysicsWorld;

// The root of a screen: the size of the visible area, placed by its bottom-left corner.
class Scene : public Node {
  public:
    static Scene* create();
    // A scene whose nodes' bodies live in a physics world, stepped once a frame after every
    // game update while the scene is running.
    static Scene* createWithPhysics();
    ~Scene() override;
    bool init() override;

    // nullptr for a scene made without physics.
    PhysicsWorld* getPhysicsWorld() const { return m_physicsWorld.get(); }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

  protected:
    Scene();

  private:
    std::unique_ptr<PhysicsWorld> m_physicsWorld;
};

}  // namespace tf
