/*
 * Shifts a node's colour by signed amounts per channel, measured from the colour it has at the
 * start. update() works from that stored colour each time, so rounding and clamping do not add up
 * between frames.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace tf {

TintBy* TintBy::create(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB) {
    auto* action = new TintBy();
    action->initWithDuration(duration);
    action->m_deltaR = deltaR;
    action->m_deltaG = deltaG;
    action->m_deltaB = deltaB;
    action->autorelease();
    return action;
}

TintBy* TintBy::clone() const {
    return create(m_duration, m_deltaR, m_deltaG, m_deltaB);
}

TintBy* TintBy::reverse() const {
    return create(m_duration, static_cast<int16_t>(-m_deltaR), static_cast<int16_t>(-m_deltaG),
                  static_cast<int16_t>(-m_deltaB));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    auto add = [t](uint8_t from, int16_t delta) {
        // Red 200 with a delta of 100 stops at 255. The reversed action then starts from 255 and
        // ends on 155, not 200.
        return static_cast<uint8_t>(std::clamp<long>(std::lround(from + delta * t), 0, 255));
    };
    m_target->setColor({add(m_from.r, m_deltaR), add(m_from.g, m_deltaG), add(m_from.b, m_deltaB)});
}

}  // namespace tf
