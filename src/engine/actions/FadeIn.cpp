/*
 * Fixes FadeTo's end value at 255; the fade begins at the target's current opacity, not at 0.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace tf {

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeIn* FadeIn::clone() const {
    return create(m_duration);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

}  // namespace tf
