#pragma once

#include <cmath>

#include "engine/actions/ActionEase.h"

namespace tf {

// The three power curves an ease can follow.
enum class RateCurve {
    In,     // starts slowly: t^rate
    Out,    // ends slowly: t^(1/rate)
    InOut,  // starts and ends slowly
};

// Runs an inner action along a power curve of the given rate: EaseIn, EaseOut and EaseInOut.
template <RateCurve Curve>
class EaseRate : public ActionEase {
  public:
    // nullptr (and one log line) without an action.
    static EaseRate* create(ActionInterval* action, float rate) {
        return createWith(new EaseRate(), [&](EaseRate* ease) {
            ease->m_rate = rate;
            return ease->initWithAction(action);
        });
    }

    EaseRate* clone() const override { return create(m_inner->clone(), m_rate); }
    // The inner action backwards; in and out trade places by the inverse rate, in-out keeps it.
    ActionEase* reverse() const override {
        ActionInterval* r = m_inner->reverse();
        return r ? create(r, Curve == RateCurve::InOut ? m_rate : 1.f / m_rate) : nullptr;
    }
    float getRate() const { return m_rate; }

  protected:
    float easeTime(float t) const override {
        if constexpr (Curve == RateCurve::In) return std::pow(t, m_rate);
        if constexpr (Curve == RateCurve::Out) return std::pow(t, 1.f / m_rate);
        t *= 2.f;
        if (t < 1.f) return 0.5f * std::pow(t, m_rate);
        return 1.f - 0.5f * std::pow(2.f - t, m_rate);
    }

    float m_rate = 1.f;
};

using EaseIn = EaseRate<RateCurve::In>;
using EaseOut = EaseRate<RateCurve::Out>;
using EaseInOut = EaseRate<RateCurve::InOut>;

}  // namespace tf
