/*
 * Records shapes as a flat list of coloured triangles in the node's own space and submits them all
 * on every draw. Each draw call appends to that list, so shapes pile up in call order until
 * clear(). Filled shapes are cut into triangles directly, while outlines become strips as wide as
 * the line width in force at the time of the call. Node colour and opacity are applied only in
 * draw(), so changing them needs no new recording.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tf {

namespace {

constexpr float kTwoPi = 6.28318530718f;

uint8_t multiply(uint8_t a, uint8_t b) {
    // Adding 127 rounds to the nearest value: 128 * 127 gives 16383 / 255 = 64, where plain
    // division would give 63. Multiplying by 255 leaves a value unchanged.
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// Enough segments for a round look at any size, few for small dots.
unsigned segmentsForRadius(float radius) {
    // A radius of 20 gives 22 segments, and the cap of 180 is reached at a radius of 336.
    return static_cast<unsigned>(std::clamp(radius * 0.5f + 12.f, 12.f, 180.f));
}

Vec2 onCircle(const Vec2& center, float radius, float angle, float scaleX = 1.f,
              float scaleY = 1.f) {
    // The scales stretch along the x and y axes after the angle is applied, so a changed angle
    // moves the starting point round an ellipse without rotating the ellipse itself.
    return {center.x + std::cos(angle) * radius * scaleX,
            center.y + std::sin(angle) * radius * scaleY};
}

bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    // The point must lie on the same side of all three edges, which works only for a triangle of
    // positive winding. A point exactly on an edge counts as inside.
    float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
    return d1 >= 0.f && d2 >= 0.f && d3 >= 0.f;
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    node->init();
    node->autorelease();
    return node;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color) {
    m_vertices.push_back({a, color});
    m_vertices.push_back({b, color});
    m_vertices.push_back({c, color});
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
                       const Color4B& color) {
    // a, b, c, d go round the quad.
    addTriangle(a, b, c, color);
    // Both triangles share the diagonal from a to c, so corners given out of order would fold the
    // quad over itself.
    addTriangle(a, c, d, color);
}

void DrawNode::addOutline(const std::vector<Vec2>& input, bool closed, const Color4B& color) {
    // Repeated points make no edge and no direction.
    std::vector<Vec2> points;
    for (const Vec2& p : input)
        if (points.empty() || !(p == points.back())) points.push_back(p);
    // A closed outline gets its last edge from the index wrapping round, so a caller's repeated
    // first point would only add an edge of no length.
    if (closed && points.size() > 1 && points.front() == points.back()) points.pop_back();
    if (points.size() < 2) return;
    const size_t count = points.size();
    // Three points make two edges when open and three when closed.
    const size_t edges = closed ? count : count - 1;
    const float half = m_lineWidth * 0.5f;
    auto edgeNormal = [&](size_t i) {
        Vec2 dir = (points[(i + 1) % count] - points[i]).getNormalized();
        // The direction turned by a quarter: an edge along (1, 0) has the normal (0, 1).
        // Neighbouring points differ by now, so an edge has a direction to turn.
        return Vec2{-dir.y, dir.x};
    };
    // Each corner is offset along the mitre of its two edges, so neighbouring edges share the
    // corner's vertices: no notch outside a corner and no seam between the edges of a circle.
    std::vector<Vec2> offsets(count);
    for (size_t i = 0; i < count; ++i) {
        const bool hasIn = closed || i > 0;
        const bool hasOut = closed || i + 1 < count;
        // The ends of an open line have one edge only and take its normal for both sides, which
        // cuts the line off square.
        Vec2 in = hasIn ? edgeNormal((i + count - 1) % count) : edgeNormal(i);
        Vec2 out = hasOut ? edgeNormal(i) : in;
        Vec2 mitre = (in + out).getNormalized();
        // This is the cosine of half the turn at the corner. Dividing by it keeps the strip's
        // edges at `half` from the line: with half = 2, a right-angled corner has along = 0.707
        // and an offset 2.83 long.
        float along = mitre.dot(out);
        // Very sharp corners would send the mitre far out; those keep a bevel-like short one.
        if (mitre == Vec2::ZERO || along < 0.25f) {
            mitre = out;
            along = 1.f;
        }
        offsets[i] = mitre * (half / along);
    }
    for (size_t i = 0; i < edges; ++i) {
        const size_t j = (i + 1) % count;
        addQuad(points[i] - offsets[i], points[j] - offsets[j], points[j] + offsets[j],
                points[i] + offsets[i], color);
    }
}

void DrawNode::addFilledPolygon(const Vec2* vertices, int count, const Color4B& color) {
    if (count < 3) return;
    std::vector<int> ring(count);
    std::iota(ring.begin(), ring.end(), 0);
    float area = 0.f;
    // The sum is twice the signed area. A negative one means the outline runs the other way, and
    // the ring of indices is reversed because both the corner test and insideTriangle need
    // positive winding. The caller's vertices stay untouched.
    for (int i = 0; i < count; ++i) area += vertices[i].cross(vertices[(i + 1) % count]);
    if (area < 0.f) std::reverse(ring.begin(), ring.end());

    // Ear clipping: cut off convex corners that hold no other vertex until a triangle is left.
    while (ring.size() > 3) {
        bool cut = false;
        const size_t n = ring.size();
        for (size_t i = 0; i < n && !cut; ++i) {
            const Vec2& a = vertices[ring[(i + n - 1) % n]];
            const Vec2& b = vertices[ring[i]];
            const Vec2& c = vertices[ring[(i + 1) % n]];
            // Corners that bend inwards or lie on a straight line cannot be cut off as ears.
            if ((b - a).cross(c - b) <= 0.f) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                // The ear's own corners lie on its edges and would count as inside, so they are
                // left out of the test.
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                empty = !insideTriangle(vertices[ring[j]], a, b, c);
            }
            if (!empty) continue;
            addTriangle(a, b, c, color);
            // Only the ear's tip leaves the ring; its neighbours become adjacent and may be ears
            // in the next pass. Every pass removes one vertex or ends the loop. A pentagon loses
            // two ears here, and the fan below adds the third triangle.
            ring.erase(ring.begin() + static_cast<long>(i));
            cut = true;
        }
        if (!cut) break;  // self-crossing or degenerate outline: fan what is left
    }
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        addTriangle(vertices[ring[0]], vertices[ring[i]], vertices[ring[i + 1]], color);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    drawSolidCircle(position, radius, 0.f, segmentsForRadius(radius), color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                          bool drawLineToCenter, float scaleX, float scaleY, const Color4F& color) {
    // Fewer than three points enclose nothing, and 0 would divide by zero below.
    segments = std::max(segments, 3u);
    std::vector<Vec2> points;
    points.reserve(segments);
    for (unsigned i = 0; i < segments; ++i)
        points.push_back(
            onCircle(center, radius, angle + kTwoPi * float(i) / float(segments), scaleX, scaleY));
    // The points stop one step short of the start, since the closed outline adds the last edge.
    addOutline(points, true, color.toColor4B());
    if (drawLineToCenter) addOutline({points[0], center}, false, color.toColor4B());
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned segments,
                          bool drawLineToCenter, const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.f, 1.f, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               float scaleX, float scaleY, const Color4F& color) {
    segments = std::max(segments, 3u);
    const Color4B c = color.toColor4B();
    Vec2 previous = onCircle(center, radius, angle, scaleX, scaleY);
    for (unsigned i = 1; i <= segments; ++i) {
        Vec2 next =
            onCircle(center, radius, angle + kTwoPi * float(i) / float(segments), scaleX, scaleY);
        addTriangle(center, previous, next, c);
        // Reusing the computed point gives neighbouring triangles exactly the same edge, so no gap
        // opens between them.
        previous = next;
    }
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.f, 1.f, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor,
                           float borderWidth, const Color4F& borderColor) {
    if (!vertices || count < 2) return;
    // The fill is recorded first so that the border lies on top of it. With only two points there
    // is no fill, just the border.
    if (fillColor.a > 0.f) addFilledPolygon(vertices, count, fillColor.toColor4B());
    if (borderWidth > 0.f && borderColor.a > 0.f) {
        // The border is centred on the outline, half its width to either side, and the round ends
        // of the segments fill the corners. The index wraps to join the last point to the first.
        for (int i = 0; i < count; ++i)
            drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth * 0.5f, borderColor);
    }
}

void DrawNode::drawSolidPoly(const Vec2* vertices, int count, const Color4F& color) {
    if (vertices) addFilledPolygon(vertices, count, color.toColor4B());
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, {destination.x, origin.y}, destination, {origin.x, destination.y},
            color.toColor4B());
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addOutline({origin, {destination.x, origin.y}, destination, {origin.x, destination.y}}, true,
               color.toColor4B());
}

// Here `radius` is half the thickness, independent of the line width, and the round ends reach
// beyond the points: from (0, 0) to (10, 0) with radius 2 the shape spans x from -2 to 12.
void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (radius <= 0.f) return;
    const Color4B c = color.toColor4B();
    Vec2 dir = (to - from).getNormalized();
    // Two equal points have no direction to build a body from, so the segment shrinks to a full
    // disc.
    if (dir == Vec2::ZERO) {
        drawSolidCircle(from, radius, 0.f, segmentsForRadius(radius), color);
        return;
    }
    Vec2 n{-dir.y * radius, dir.x * radius};
    addQuad(from - n, to - n, to + n, from + n, c);
    // Half discs close both ends without covering the body twice.
    const unsigned half = std::max(3u, segmentsForRadius(radius) / 2);
    const float along = dir.getAngle();
    for (unsigned i = 0; i < half; ++i) {
        // The angles sweep half a turn, from a quarter before the line's direction to a quarter
        // after it, which faces outwards at `to`. The other end uses the same angles turned by
        // half a circle.
        float a0 = along - kTwoPi / 4 + kTwoPi / 2 * float(i) / float(half);
        float a1 = along - kTwoPi / 4 + kTwoPi / 2 * float(i + 1) / float(half);
        addTriangle(to, onCircle(to, radius, a0), onCircle(to, radius, a1), c);
        addTriangle(from, onCircle(from, radius, a0 + kTwoPi / 2),
                    onCircle(from, radius, a1 + kTwoPi / 2), c);
    }
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // The strip takes the node's line width and ends square at the points, unlike drawSegment; two
    // equal points draw nothing.
    addOutline({from, to}, false, color.toColor4B());
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, color.toColor4B());
}

void DrawNode::drawSector(const Vec2& center, float radius, float startAngle, float sweep,
                          unsigned segments, const Color4F& color) {
    segments = std::max(segments, 1u);
    std::vector<Vec2> points{center};
    // The arc needs one point more than it has segments, hence <=. With the centre first in the
    // list, closing the outline draws both straight sides.
    for (unsigned i = 0; i <= segments; ++i)
        points.push_back(onCircle(center, radius, startAngle + sweep * float(i) / float(segments)));
    addOutline(points, true, color.toColor4B());
}

void DrawNode::drawSolidSector(const Vec2& center, float innerRadius, float outerRadius,
                               float startAngle, float sweep, unsigned segments,
                               const Color4F& color) {
    segments = std::max(segments, 1u);
    innerRadius = std::max(0.f, innerRadius);
    // This also drops a negative outer radius, as the inner one is at least 0 by now.
    if (outerRadius <= innerRadius) return;
    const Color4B c = color.toColor4B();
    for (unsigned i = 0; i < segments; ++i) {
        float a0 = startAngle + sweep * float(i) / float(segments);
        float a1 = startAngle + sweep * float(i + 1) / float(segments);
        Vec2 outer0 = onCircle(center, outerRadius, a0), outer1 = onCircle(center, outerRadius, a1);
        // With no hole the inner edge shrinks to the centre, so one triangle per step is enough
        // instead of a quad with two equal corners.
        if (innerRadius == 0.f) {
            addTriangle(center, outer0, outer1, c);
        } else {
            addQuad(onCircle(center, innerRadius, a0), outer0, outer1,
                    onCircle(center, innerRadius, a1), c);
        }
    }
}

void DrawNode::clear() {
    m_vertices.clear();
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& transform) {
    if (m_vertices.empty()) return;
    const Color3B& tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // The transformed copy is a member, so its memory is reused from frame to frame; m_vertices
    // keeps the untransformed, untinted originals.
    m_worldVertices.resize(m_vertices.size());
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        const Corner& v = m_vertices[i];
        m_worldVertices[i] = {transform.apply(v.position),
                              {multiply(v.color.r, tint.r), multiply(v.color.g, tint.g),
                               multiply(v.color.b, tint.b), multiply(v.color.a, opacity)},
                              Vec2::ZERO};
    }
    // No vertices are shared, so the indices simply count 0, 1, 2 and so on. They depend on the
    // number of vertices alone and are rebuilt only when that changes.
    if (m_indices.size() != m_vertices.size()) {
        m_indices.resize(m_vertices.size());
        std::iota(m_indices.begin(), m_indices.end(), 0);
    }
    renderer.drawTriangles(nullptr, m_worldVertices.data(), int(m_worldVertices.size()),
                           m_indices.data(), int(m_indices.size()), m_blend);
}

}  // namespace tf
