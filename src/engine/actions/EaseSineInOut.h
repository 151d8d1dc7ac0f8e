#pragma once

#include "engine/actions/ActionEase.h"

namespace tf {

// Starts and ends slowly along half a sine wave.
class EaseSineInOut : public ActionEase {
  public:
    // nullptr (and one log line) without an action.
    static EaseSineInOut* create(ActionInterval* action);

    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;

  protected:
    float easeTime(float t) const override;
};

}  // namespace tf
