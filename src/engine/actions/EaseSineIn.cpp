/*
 * Bends the inner action's progress with a quarter cosine and pairs with EaseSineOut for
 * reversing.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>

#include "engine/actions/EaseSineOut.h"

namespace tf {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return createWith(new EaseSineIn(),
                      [&](EaseSineIn* ease) { return ease->initWithAction(action); });
}

EaseSineIn* EaseSineIn::clone() const {
    return create(m_inner->clone());
}

ActionEase* EaseSineIn::reverse() const {
    ActionInterval* r = m_inner->reverse();
    // EaseSineOut is this curve's exact mirror; an inner action without a reverse gives nullptr.
    return r ? EaseSineOut::create(r) : nullptr;
}

float EaseSineIn::easeTime(float t) const {
    // t = 0.5 gives about 0.293.
    return 1.f - std::cos(t * kPi * 0.5f);
}

}  // namespace tf
