#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace tf {

// Shapes drawn in code: dots, circles, polygons, segments, sectors. Every call adds solid
// triangles in the node's space; they stay until clear(). Angles are in radians,
// counter-clockwise from +x. The node colour and opacity tint everything drawn.
class DrawNode : public Node {
  public:
    static DrawNode* create();

    void drawDot(const Vec2& position, float radius, const Color4F& color);
    // Outline of one point's width; `drawLineToCenter` adds the radius at `angle`.
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                    bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                    bool drawLineToCenter, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                         float scaleX, float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                         const Color4F& color);
    // Filled with `fillColor` (a concave outline is cut into ears) and edged with a border of
    // `borderWidth` points centred on the outline (none when 0).
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // A thick line with round ends of `radius`.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A line of one point's width (see setLineWidth).
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);
    // Arc outline from `startAngle` over `sweep` (negative sweeps go clockwise), with the two
    // radii closing it.
    void drawSector(const Vec2& center, float radius, float startAngle, float sweep,
                    unsigned segments, const Color4F& color);
    // Filled ring sector between two radii; an inner radius of 0 gives a pie slice.
    void drawSolidSector(const Vec2& center, float innerRadius, float outerRadius, float startAngle,
                         float sweep, unsigned segments, const Color4F& color);
    void clear();

    // Width of the lines of drawLine, drawRect, drawCircle and drawSector, in points.
    void setLineWidth(float width) { m_lineWidth = width > 0.f ? width : 1.f; }
    float getLineWidth() const { return m_lineWidth; }
    void setBlendMode(BlendMode blend) { m_blend = blend; }

    // Triangles drawn so far, three vertices each, in the node's space.
    size_t getTriangleCount() const { return m_vertices.size() / 3; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    DrawNode() = default;
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color);
    // Closed or open outline of thin segments.
    void addOutline(const std::vector<Vec2>& points, bool closed, const Color4B& color);
    void addFilledPolygon(const Vec2* vertices, int count, const Color4B& color);

  private:
    struct Corner {
        Vec2 position;
        Color4B color;
    };
    std::vector<Corner> m_vertices;
    std::vector<Vertex> m_worldVertices;
    std::vector<int> m_indices;
    float m_lineWidth = 1.f;
    BlendMode m_blend = BlendMode::Normal;
};

}  // namespace tf
