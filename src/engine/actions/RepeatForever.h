#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace tf {

// Runs an interval action again and again until stopped; the time left over at the end of one
// run carries into the next.
class RepeatForever : public Action {
  public:
    // nullptr (and one log line) without an action.
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return m_inner; }

  private:
    RefPtr<ActionInterval> m_inner;
};

}  // namespace tf
