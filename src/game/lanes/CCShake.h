#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

// Shakes its target around where it stood, harder towards the end, and puts it back there when
// the shake ends or is stopped.
class CCShake : public tf::ActionInterval {
  public:
    static CCShake* create(float duration, float strength);
    static CCShake* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    CCShake* clone() const override;
    void startWithTarget(tf::Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    CCShake() = default;

  private:
    float m_strengthX = 0.f;
    float m_strengthY = 0.f;
    tf::Vec2 m_startPos;
};
