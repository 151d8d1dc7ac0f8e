#pragma once

#include "engine/actions/ActionInterval.h"

namespace tf {

class ProgressTimer;

// Moves a progress timer's percentage to a value, from the percentage it has when the action
// starts (so a full bar taken to 0 empties over the whole duration). On a target that is not a
// progress timer it does nothing (one log line).
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(float duration, float percentage);

    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ProgressTo() = default;
    bool initWithDuration(float duration, float percentage);

    float m_to = 0.f;
    float m_from = 0.f;
    ProgressTimer* m_timer = nullptr;
};

}  // namespace tf
