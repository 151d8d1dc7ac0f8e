#pragma once

#include "engine/actions/MoveBy.h"

namespace tf {

// Moves the target to a position, from wherever it is when the action starts.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // There is no way back to an unknown start.
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

  protected:
    Vec2 m_end;
};

}  // namespace tf
