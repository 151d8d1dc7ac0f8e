#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace tf {

// Shows part of a sprite by a percentage: a bar growing from a midpoint along the axes that its
// change rate selects, or a radial sweep from the midpoint, clockwise from 12 o'clock. The
// sprite is held, not a child; the timer takes its size and the middle as anchor. The timer's
// colour and opacity tint the sprite's own.
class ProgressTimer : public Node {
  public:
    enum class Type { RADIAL, BAR };

    // A null sprite gives a timer that draws nothing until setSprite().
    static ProgressTimer* create(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // 0..100; values outside are clamped.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // In 0..1 of the sprite's box, (0, 0) bottom-left. A bar grows out of it; a radial sweep
    // turns round it.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // Per axis, 1 lets the bar grow along it and 0 keeps the sprite whole along it; (1, 0) is a
    // horizontal bar, (0, 1) a vertical one.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    // Radial sweeps go counter-clockwise instead.
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }

    // The shown part as a polygon in 0..1 of the sprite's box: a bar's four corners
    // (bottom-left, bottom-right, top-right, top-left), or a radial fan starting at the
    // midpoint. Empty at 0 %.
    std::vector<Vec2> getShownPolygon() const;

    std::string getDumpImage() const override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    ProgressTimer() = default;

  private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::RADIAL;
    float m_percentage = 0.f;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 1.f};
    bool m_reverse = false;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace tf
