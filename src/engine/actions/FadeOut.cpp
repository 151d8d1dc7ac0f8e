/*
 * Fixes FadeTo's end value at 0; the fade begins at the target's current opacity, not at 255.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace tf {

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::clone() const {
    return create(m_duration);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

}  // namespace tf
