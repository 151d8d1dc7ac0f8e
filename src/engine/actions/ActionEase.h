#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace tf {

// Runs an inner interval action with its time curve reshaped by easeTime().
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }

    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

  protected:
    ActionEase() = default;
    // False (and one log line) without an action.
    bool initWithAction(ActionInterval* action);
    virtual float easeTime(float t) const = 0;

    RefPtr<ActionInterval> m_inner;
};

}  // namespace tf
