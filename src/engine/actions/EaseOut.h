#pragma once

#include "engine/actions/ActionEase.h"

namespace tf {

// Ends slowly: t^(1/rate).
class EaseOut : public ActionEase {
  public:
    // nullptr (and one log line) without an action.
    static EaseOut* create(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return m_rate; }

  protected:
    float easeTime(float t) const override;

    float m_rate = 1.f;
};

}  // namespace tf
