#pragma once

#include "engine/actions/ActionInterval.h"

namespace tf {

// Turns the target to an angle in degrees the short way round (at most half a turn).
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float m_end = 0.f;
    float m_start = 0.f;
    float m_diff = 0.f;
};

}  // namespace tf
