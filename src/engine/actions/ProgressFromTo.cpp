/*
 * Blends a timer's percentage linearly between two given values. Both ends are fixed at creation,
 * unlike in FadeTo, so reverse can simply swap them.
 */
#include "engine/actions/ProgressFromTo.h"

#include "engine/core/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace tf {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration, fromPercentage, toPercentage);
    action->autorelease();
    return action;
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    m_from = fromPercentage;
    m_to = toPercentage;
    return ActionInterval::initWithDuration(duration);
}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(m_duration, m_from, m_to);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    return create(m_duration, m_to, m_from);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null for any other kind of node; update then does nothing while the action still runs.
    m_timer = dynamic_cast<ProgressTimer*>(target);
    if (!m_timer) log("ProgressFromTo: the target is not a progress timer");
}

void ProgressFromTo::update(float t) {
    // From 20 to 80, t = 0.25 sets 35. Nothing in this class clears m_timer, so m_target is tested
    // as well.
    if (m_timer && m_target) m_timer->setPercentage(m_from + (m_to - m_from) * t);
}

}  // namespace tf
