/*
 * Bends the inner action's progress with a power curve; clone copies the inner action too, so two
 * eases never share one.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

namespace tf {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createWith(new EaseIn(), [&](EaseIn* ease) {
        ease->m_rate = rate;
        return ease->initWithAction(action);
    });
}

EaseIn* EaseIn::clone() const {
    return create(m_inner->clone(), m_rate);
}

ActionEase* EaseIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // The inverse rate swaps slow start for slow end: 2 becomes 0.5.
    return r ? create(r, 1.f / m_rate) : nullptr;
}

float EaseIn::easeTime(float t) const {
    // At rate 2, t = 0.5 gives 0.25.
    return std::pow(t, m_rate);
}

}  // namespace tf
