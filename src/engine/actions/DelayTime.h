#pragma once

#include "engine/actions/ActionInterval.h"

namespace tf {

// Waits; used inside sequences.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float /*t*/) override {}
};

}  // namespace tf
