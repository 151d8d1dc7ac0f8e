#include "engine/actions/EaseOut.h"

#include <cmath>

namespace tf {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->m_rate = rate;
    ease->autorelease();
    return ease;
}

EaseOut* EaseOut::clone() const {
    return create(m_inner->clone(), m_rate);
}

ActionEase* EaseOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r, 1.f / m_rate) : nullptr;
}

float EaseOut::easeTime(float t) const {
    return std::pow(t, 1.f / m_rate);
}

}  // namespace tf
