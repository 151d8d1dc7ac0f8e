/*
 * Blends a node's colour from the one it has at the start to a fixed end colour, channel by
 * channel. update() mixes the two stored colours and never reads the target's current one.
 */
#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace tf {

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B{r, g, b});
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->m_to = color;
    action->autorelease();
    return action;
}

TintTo* TintTo::clone() const {
    return create(m_duration, m_to);
}

TintTo* TintTo::reverse() const {
    log("TintTo has no reverse");
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    auto mix = [t](uint8_t a, uint8_t b) {
        // The float difference may be negative: from 200 to 100 at t = 0.25 the result is 175.
        return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    m_target->setColor({mix(m_from.r, m_to.r), mix(m_from.g, m_to.g), mix(m_from.b, m_to.b)});
}

}  // namespace tf
