#pragma once

#include "engine/actions/ActionInstant.h"

namespace tf {

// Makes the target visible.
class Show : public ActionInstant {
  public:
    static Show* create();

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace tf
