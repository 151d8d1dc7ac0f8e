/*
 * Moves and turns a node round a circle without end. step folds the elapsed time into one lap, and
 * update turns that fraction into an angle that sets both place and rotation. The config is copied
 * on creation, so a circle that moves or grows needs a new action.
 */
#include "game/circle/CircleAction.h"

#include <cmath>
#include <numbers>

#include "engine/scene/Node.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

}  // namespace

CircleAction* CircleAction::create(float lapSeconds, const CircleConfig& config) {
    return tf::createWith(new CircleAction(), [&](CircleAction* action) {
        action->m_config = config;
        return action->initWithDuration(lapSeconds);
    });
}

CircleAction* CircleAction::clone() const {
    return create(m_duration, m_config);
}

void CircleAction::step(float dt) {
    m_elapsed += dt;
    if (m_duration <= 0.f) {
        update(0.f);
        return;
    }
    m_elapsed = std::fmod(m_elapsed, static_cast<double>(m_duration));
    update(static_cast<float>(m_elapsed / m_duration));
}

void CircleAction::update(float t) {
    if (!m_target || !m_config.enabled) return;
    const float turn = (m_config.clockwise ? -1.f : 1.f) * t * 2.f * std::numbers::pi_v<float>;
    const float radian = m_config.startRadian + turn;
    m_target->setPosition(getPositionByRadian(radian));
    // With a correction of 90, the lowest point (radian -pi/2) gives -(90 - 90) = 0, so the target
    // stands upright there.
    m_target->setRotation(-(m_config.correctAngle + radian * kDegreesPerRadian));
}

tf::Vec2 CircleAction::getPositionByRadian(float radian) const {
    return {m_config.centre.x + m_config.radius * std::cos(radian),
            m_config.centre.y + m_config.radius * std::sin(radian)};
}
