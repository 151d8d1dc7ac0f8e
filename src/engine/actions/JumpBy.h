#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace tf {

// Moves the target by a delta in `jumps` parabolic hops of `height` points. Adds up with other
// moves, like MoveBy.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    Vec2 m_delta;
    float m_height = 0.f;
    int m_jumps = 1;
    Vec2 m_start;
    Vec2 m_previous;
};

}  // namespace tf
