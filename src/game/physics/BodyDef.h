#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "game/physics/FixtureData.h"

// A named body as the shape editor wrote it: how it moves and what it is made of.
class BodyDef : public tf::Ref {
  public:
    static BodyDef* create();

    // Kept from the file; bodies are made around the node's own anchor point.
    tf::Vec2 m_anchorPoint;
    std::vector<tf::RefPtr<FixtureData>> m_fixtures;
    bool m_isDynamic = true;
    bool m_affectedByGravity = true;
    bool m_allowsRotation = true;
    float m_linearDamping = 0.f;
    float m_angularDamping = 0.f;
    float m_velocityLimit = 0.f;
    float m_angularVelocityLimit = 0.f;

  private:
    BodyDef() = default;
};
