#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Sprite.h"

class Circle;

// The disc inside a circle. On the runner's current circle it grows every frame; when it leaves
// the runner too little room the game ends, and it stops growing 20 points short of the rim.
class SolidCircle : public tf::Sprite {
  public:
    static constexpr float kStartRadius = 50.f;
    static constexpr float kGrowthPerSecond = 6.f;
    static constexpr float kClosestToRim = 20.f;

    static SolidCircle* create();

    void onEnter() override;
    void update(float dt) override;

    float getRadius() const { return m_radius; }
    void setRadius(float radius);
    bool getCanUpdateRadius() const { return m_canUpdateRadius; }
    void setCanUpdateRadius(bool grow) { m_canUpdateRadius = grow; }
    bool getHavePassed() const { return m_havePassed; }
    void setHavePassed(bool passed) { m_havePassed = passed; }
    void setColor4B(const tf::Color4B& color);
    // Radius 50, not growing, not passed.
    void reset();

  private:
    SolidCircle() = default;

    float m_radius = kStartRadius;
    float m_addRadiusOnce = kGrowthPerSecond;
    bool m_canUpdateRadius = false;
    bool m_havePassed = false;
    tf::Color4B m_color4B{247, 151, 70, 255};
};
