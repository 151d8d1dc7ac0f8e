/*
 * Declares an instant action that serves as its own reverse, since two flips restore the starting
 * state.
 */
#pragma once

#include "engine/actions/ActionInstant.h"

namespace tf {

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();

    ToggleVisibility* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace tf
