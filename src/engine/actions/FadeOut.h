#pragma once

#include "engine/actions/FadeTo.h"

namespace tf {

// Fades the target down to transparent.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);

    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace tf
