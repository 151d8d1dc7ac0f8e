#pragma once

#include "engine/actions/ActionInterval.h"

namespace tf {

// Turns the target by an angle in degrees, clockwise for positive angles.
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float m_angle = 0.f;
    float m_start = 0.f;
};

}  // namespace tf
