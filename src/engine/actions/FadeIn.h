#pragma once

#include "engine/actions/FadeTo.h"

namespace tf {

// Fades the target up to full opacity.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace tf
