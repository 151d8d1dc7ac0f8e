#pragma once

#include "engine/actions/ActionEase.h"

namespace tf {

// Starts and ends slowly.
class EaseInOut : public ActionEase {
  public:
    // nullptr (and one log line) without an action.
    static EaseInOut* create(ActionInterval* action, float rate);

    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return m_rate; }

  protected:
    float easeTime(float t) const override;

    float m_rate = 1.f;
};

}  // namespace tf
