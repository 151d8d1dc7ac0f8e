/*
 * Takes up time without touching the target; a wait is the same backwards, so reverse equals
 * clone.
 */
#include "engine/actions/DelayTime.h"

namespace tf {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    action->autorelease();
    return action;
}

DelayTime* DelayTime::clone() const {
    return create(m_duration);
}
DelayTime* DelayTime::reverse() const {
    return create(m_duration);
}

}  // namespace tf
