#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace tf {

// An action that does its work at once, on its first step. Subclasses implement update(t),
// which runs once with t = 1.
class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

  protected:
    ActionInstant() = default;

    bool m_done = false;
};

}  // namespace tf
