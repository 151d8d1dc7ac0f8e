#pragma once

#include "engine/actions/ActionEase.h"

namespace tf {

// Ends slowly along a quarter sine wave.
class EaseSineOut : public ActionEase {
  public:
    // nullptr (and one log line) without an action.
    static EaseSineOut* create(ActionInterval* action);

    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;

  protected:
    float easeTime(float t) const override;
};

}  // namespace tf
