/*
 * Bends the inner action's progress with an inverse power curve, quick at first for rates above 1.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

namespace tf {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createWith(new EaseOut(), [&](EaseOut* ease) {
        ease->m_rate = rate;
        return ease->initWithAction(action);
    });
}

EaseOut* EaseOut::clone() const {
    return create(m_inner->clone(), m_rate);
}

ActionEase* EaseOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // Rate 2 becomes 0.5, which makes the exponent 2: a slow start.
    return r ? create(r, 1.f / m_rate) : nullptr;
}

float EaseOut::easeTime(float t) const {
    // At rate 2, t = 0.25 already gives 0.5.
    return std::pow(t, 1.f / m_rate);
}

}  // namespace tf
