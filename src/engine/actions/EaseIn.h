#pragma once

#include "engine/actions/ActionEase.h"

namespace tf {

// Starts slowly: t^rate.
class EaseIn : public ActionEase {
  public:
    // nullptr (and one log line) without an action.
    static EaseIn* create(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return m_rate; }

  protected:
    float easeTime(float t) const override;

    float m_rate = 1.f;
};

}  // namespace tf
