#pragma once

#include "engine/actions/Action.h"

namespace tf {

// An action with a known duration in seconds (0 for instant actions).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

  protected:
    FiniteTimeAction() = default;

    float m_duration = 0.f;
};

}  // namespace tf
