#pragma once

#include "engine/actions/ActionEase.h"

namespace tf {

// Starts slowly along a quarter sine wave.
class EaseSineIn : public ActionEase {
  public:
    // nullptr (and one log line) without an action.
    static EaseSineIn* create(ActionInterval* action);

    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;

  protected:
    float easeTime(float t) const override;
};

}  // namespace tf
