#pragma once

#include "engine/actions/ActionInterval.h"

namespace tf {

class ProgressTimer;

// Moves a progress timer's percentage from one value to another. On a target that is not a
// progress timer it does nothing (one log line).
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

    ProgressFromTo* clone() const override;
    // From the end value back to the start value.
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ProgressFromTo() = default;
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);

    float m_from = 0.f;
    float m_to = 0.f;
    ProgressTimer* m_timer = nullptr;
};

}  // namespace tf
