#pragma once

#include "engine/actions/ActionInterval.h"

namespace tf {

// Hides and shows the target `times` times within the duration; the target's visibility from
// before the blink comes back when it ends or is stopped.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, unsigned times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    unsigned m_times = 1;
    bool m_originalVisible = true;
};

}  // namespace tf
