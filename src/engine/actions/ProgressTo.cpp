/*
 * Moves a progress timer's percentage along a straight line from where it stands at the start to
 * the requested value. startWithTarget() finds the timer and its first percentage, and update()
 * writes absolute values from the two ends.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/core/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace tf {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration, percentage);
    action->autorelease();
    return action;
}

bool ProgressTo::initWithDuration(float duration, float percentage) {
    m_to = percentage;
    return ActionInterval::initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const {
    return create(m_duration, m_to);
}

ProgressTo* ProgressTo::reverse() const {
    log("ProgressTo has no reverse");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_timer = dynamic_cast<ProgressTimer*>(target);
    if (!m_timer) {
        log("ProgressTo: the target is not a progress timer");
        return;
    }
    m_from = m_timer->getPercentage();
}

void ProgressTo::update(float t) {
    // Nothing in this class clears m_timer when the action stops, so m_target is checked as well.
    if (m_timer && m_target) m_timer->setPercentage(m_from + (m_to - m_from) * t);
}

}  // namespace tf
