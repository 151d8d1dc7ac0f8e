/*
 * Wraps a vertex list in an autoreleased object, so whoever keeps the polygon must retain it.
 */
#include "game/physics/Polygon_Ex.h"

Polygon_Ex* Polygon_Ex::create(std::vector<tf::Vec2> vertices) {
    auto* polygon = new Polygon_Ex();
    // Counted before the move below, which leaves `vertices` without its contents.
    polygon->m_numVertices = static_cast<int>(vertices.size());
    polygon->m_vertices = std::move(vertices);
    polygon->autorelease();
    return polygon;
}
