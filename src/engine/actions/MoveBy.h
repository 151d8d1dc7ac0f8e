#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Geometry.h"

namespace tf {

// Moves the target by a delta. Moves add up: two moves running together both apply, and a
// position set by other code during the move is kept and moved on from.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    bool initWithDuration(float duration, const Vec2& delta);

    Vec2 m_delta;
    Vec2 m_start;
    Vec2 m_previous;
};

}  // namespace tf
