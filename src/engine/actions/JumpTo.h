#pragma once

#include "engine/actions/JumpBy.h"

namespace tf {

// Jumps the target to a position, from wherever it is when the action starts.
class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

  protected:
    Vec2 m_end;
};

}  // namespace tf
