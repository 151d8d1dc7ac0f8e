#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace tf {

// An action that runs over its duration. Subclasses implement update(t) with t going from 0
// to 1 (and clone()); startWithTarget() is where they read the target's starting state.
//
//     class Wobble : public ActionInterval {
//     public:
//         static Wobble* create(float d) { auto* w = new Wobble; w->initWithDuration(d);
//                                          w->autorelease(); return w; }
//         Wobble* clone() const override { return create(m_duration); }
//         void update(float t) override { getTarget()->setRotation(10.f * std::sin(t * 6.28f)); }
//     };
class ActionInterval : public FiniteTimeAction {
  public:
    // Duration in seconds; negative counts as 0.
    bool initWithDuration(float seconds);

    // Seconds run so far; past the duration on the frame it ends (the overshoot).
    double getElapsed() const { return m_elapsed; }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

    // Frames add up float steps, so a duration counts as reached within this many seconds.
    static constexpr double kTimeEpsilon = 1e-6;

  protected:
    ActionInterval() = default;

    double m_elapsed = 0.0;
    bool m_started = false;
};

}  // namespace tf
