#pragma once

#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

// One convex polygon of a fixture, in body points.
class Polygon_Ex : public tf::Ref {
  public:
    static Polygon_Ex* create(std::vector<tf::Vec2> vertices);

    std::vector<tf::Vec2> m_vertices;
    int m_numVertices = 0;

  private:
    Polygon_Ex() = default;
};
