#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "game/physics/Polygon_Ex.h"

// One fixture of a body definition: its material, its filter and its outline (polygons, or one
// circle).
class FixtureData : public tf::Ref {
  public:
    enum FixtureType { POLYGON = 0, CIRCLE = 1 };

    static FixtureData* create();

    int m_fixtureType = POLYGON;
    float m_density = 0.f;
    float m_restitution = 0.f;
    float m_friction = 0.f;
    int m_tag = 0;
    int m_group = 0;
    int m_categoryMask = 0;
    int m_collisionMask = 0;
    int m_contactTestMask = 0;
    tf::Vec2 m_center;
    float m_radius = 0.f;
    std::vector<tf::RefPtr<Polygon_Ex>> m_polygons;

  private:
    FixtureData() = default;
};
