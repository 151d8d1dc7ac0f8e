/*
 * Bends the inner action's progress with half a cosine wave, scaled to run from 0 to 1.
 */
#include "engine/actions/EaseSineInOut.h"

#include <cmath>

namespace tf {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return createWith(new EaseSineInOut(),
                      [&](EaseSineInOut* ease) { return ease->initWithAction(action); });
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(m_inner->clone());
}

ActionEase* EaseSineInOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // The curve mirrors itself around t = 0.5, so the same ease serves backwards.
    return r ? EaseSineInOut::create(r) : nullptr;
}

float EaseSineInOut::easeTime(float t) const {
    // t = 0.25 gives about 0.146, t = 0.5 gives 0.5.
    return -0.5f * (std::cos(kPi * t) - 1.f);
}

}  // namespace tf
