/*
 * Bends the inner action's progress with two mirrored power curves that meet at 0.5.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace tf {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createWith(new EaseInOut(), [&](EaseInOut* ease) {
        ease->m_rate = rate;
        return ease->initWithAction(action);
    });
}

EaseInOut* EaseInOut::clone() const {
    return create(m_inner->clone(), m_rate);
}

ActionEase* EaseInOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // The curve is symmetric, so the rate stays.
    return r ? create(r, m_rate) : nullptr;
}

float EaseInOut::easeTime(float t) const {
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, m_rate);
    // At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return 1.f - 0.5f * std::pow(2.f - t, m_rate);
}

}  // namespace tf
