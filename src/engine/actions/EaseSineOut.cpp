/*
 * Bends the inner action's progress with a quarter sine and pairs with EaseSineIn for reversing.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>

#include "engine/actions/EaseSineIn.h"

namespace tf {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return createWith(new EaseSineOut(),
                      [&](EaseSineOut* ease) { return ease->initWithAction(action); });
}

EaseSineOut* EaseSineOut::clone() const {
    return create(m_inner->clone());
}

ActionEase* EaseSineOut::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // EaseSineIn is this curve's exact mirror; an inner action without a reverse gives nullptr.
    return r ? EaseSineIn::create(r) : nullptr;
}

float EaseSineOut::easeTime(float t) const {
    // t = 0.5 gives about 0.707.
    return std::sin(t * kPi * 0.5f);
}

}  // namespace tf
