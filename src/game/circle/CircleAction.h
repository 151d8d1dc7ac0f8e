#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

// Where and how a rider goes round a circle.
struct CircleConfig {
    tf::Vec2 centre;
    float radius = 0.f;
    float startRadian = 0.f;
    // Degrees added to the angle when the rider is turned, so that its up side faces the centre.
    float correctAngle = 90.f;
    bool clockwise = false;
    bool enabled = true;
};

// Carries its target round a circle for ever, one lap per duration, turning it so that its up
// side points at the centre.
class CircleAction : public tf::ActionInterval {
  public:
    static CircleAction* create(float lapSeconds, const CircleConfig& config);

    CircleAction* clone() const override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float t) override;

    tf::Vec2 getPositionByRadian(float radian) const;
    const CircleConfig& getConfig() const { return m_config; }

  private:
    CircleAction() = default;

    CircleConfig m_config;
};
