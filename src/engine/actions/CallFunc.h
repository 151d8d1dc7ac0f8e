#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace tf {

// Calls a function. Widgets keep one as their callback (retained while held) and fire it
// themselves with execute() or executeWith(node), outside of any runAction.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

    // Calls the function now, for the current target.
    void execute() { executeWith(m_target); }
    // Calls the function now as if it ran on `target`.
    virtual void executeWith(Node* target);

  protected:
    CallFunc() = default;

  private:
    std::function<void()> m_function;
};

}  // namespace tf
