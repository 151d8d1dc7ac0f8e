/*
 * Draws the part of a held sprite that a percentage selects, as a triangle fan. getShownPolygon()
 * turns percentage, midpoint, change rate and direction into a polygon in 0..1 of the sprite's
 * box, and draw() maps each point twice: into node space by the content size and into the texture
 * by the sprite's rectangle. The setters clamp what they store, so the polygon code relies on a
 * midpoint inside the box. The sprite's texture, rectangle, flips, colours and blend mode are read
 * afresh at each draw, but its size is copied only in setSprite().
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tf {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Multiplies two channels as fractions of 255, with 127 added to round to nearest: 128 and 128
// give 16511 / 255 = 64, and 255 leaves the other value unchanged.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

Vec2 clamp01(const Vec2& v) {
    return {std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)};
}

// Where a ray from `from` (inside the unit box) along `dir` leaves the box.
Vec2 exitPoint(const Vec2& from, const Vec2& dir) {
    // Each moving axis gives the distance to the side ahead, and the smallest is hit first. From
    // (0.5, 0.5) along (1, 0) only the first test applies: t = 0.5, leaving at (1, 0.5). Skipping
    // zero components avoids dividing by zero.
    float t = std::numeric_limits<float>::infinity();
    if (dir.x > 0.f) t = std::min(t, (1.f - from.x) / dir.x);
    if (dir.x < 0.f) t = std::min(t, -from.x / dir.x);
    if (dir.y > 0.f) t = std::min(t, (1.f - from.y) / dir.y);
    if (dir.y < 0.f) t = std::min(t, -from.y / dir.y);
    return clamp01(from + dir * t);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    timer->init();
    timer->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    timer->setSprite(sprite);
    timer->autorelease();
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.f, 100.f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = clamp01(midpoint);
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = clamp01(rate);
}

std::vector<Vec2> ProgressTimer::getShownPolygon() const {
    const float alpha = m_percentage / 100.f;
    if (alpha <= 0.f) return {};
    if (m_type == Type::BAR) {
        // Along an axis that changes, the shown share is alpha; it grows out of the midpoint,
        // so the midpoint's share of the hidden part lies on each side of it.
        Vec2 shown{1.f - m_barChangeRate.x * (1.f - alpha),
                   1.f - m_barChangeRate.y * (1.f - alpha)};
        // With rate (1, 0) at 25 %, shown is (0.25, 1): midpoint x = 0 gives a bar over 0..0.25, x
        // = 0.5 one over 0.375..0.625.
        Vec2 lo{m_midpoint.x * (1.f - shown.x), m_midpoint.y * (1.f - shown.y)};
        Vec2 hi = lo + shown;
        return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    }

    // Angles are measured from 12 o'clock in the sweep's direction.
    const float sign = m_reverse ? -1.f : 1.f;
    const Vec2 c = m_midpoint;
    auto direction = [&](float angle) { return Vec2{sign * std::sin(angle), std::cos(angle)}; };
    auto angleOf = [&](const Vec2& p) {
        float a = std::atan2(sign * (p.x - c.x), p.y - c.y);
        // atan2 yields -pi..pi; adding a turn to negatives makes angles grow through the whole
        // sweep, so 9 o'clock is 3/4 of a turn.
        return a < 0.f ? a + kTwoPi : a;
    };
    const float sweep = alpha * kTwoPi;
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2{0.f, 0.f}, Vec2{1.f, 0.f}, Vec2{1.f, 1.f}, Vec2{0.f, 1.f}}) {
        // A corner that coincides with the midpoint has no direction to measure.
        if (corner == c) continue;
        float a = angleOf(corner);
        // Strict bounds, because a corner on the first or last ray is already that ray's exit
        // point. At 50 % from the centre, (1, 1) and (1, 0) pass, giving centre, (0.5, 1), (1, 1),
        // (1, 0), (0.5, 0).
        if (a > 0.f && a < sweep) corners.emplace_back(a, corner);
    }
    std::sort(corners.begin(), corners.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<Vec2> fan{c, exitPoint(c, direction(0.f))};
    for (const auto& corner : corners) fan.push_back(corner.second);
    fan.push_back(exitPoint(c, direction(sweep)));
    return fan;
}

std::string ProgressTimer::getDumpImage() const {
    return m_sprite ? m_sprite->getDumpImage() : std::string();
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform) {
    if (!m_sprite) return;
    std::vector<Vec2> polygon = getShownPolygon();
    if (polygon.size() < 3) return;

    Texture2D* texture = m_sprite->getTexture();
    const Rect& rect = m_sprite->getTextureRect();
    const float texW = texture ? float(texture->getPixelsWide()) : 1.f;
    const float texH = texture ? float(texture->getPixelsHigh()) : 1.f;
    const Size& size = getContentSize();
    const Color3B& tint = getDisplayedColor();
    const Color3B& own = m_sprite->getColor();
    const Color4B color{multiply(tint.r, own.r), multiply(tint.g, own.g), multiply(tint.b, own.b),
                        multiply(getDisplayedOpacity(), m_sprite->getOpacity())};

    m_vertices.clear();
    for (const Vec2& p : polygon) {
        // Flips mirror only the texture lookup, so the bar or sweep keeps its place and direction:
        // a flipped sprite's left quarter samples s from 1 down to 0.75.
        float s = m_sprite->isFlippedX() ? 1.f - p.x : p.x;
        float t = m_sprite->isFlippedY() ? 1.f - p.y : p.y;
        Vec2 uv{(rect.getMinX() + s * rect.size.width) / texW,
                (rect.getMinY() + (1.f - t) * rect.size.height) / texH};
        m_vertices.push_back(
            {transform.apply(Vec2{p.x * size.width, p.y * size.height}), color, uv});
    }
    m_indices.clear();
    // Bars are convex quads and radial shapes fans round the midpoint: both fan from vertex 0.
    for (int i = 1; i + 1 < int(m_vertices.size()); ++i) {
        // Four vertices give triangles 0 1 2 and 0 2 3.
        m_indices.push_back(0);
        m_indices.push_back(i);
        m_indices.push_back(i + 1);
    }
    renderer.drawTriangles(texture, m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                           int(m_indices.size()), m_sprite->getBlendMode());
}

}  // namespace tf
