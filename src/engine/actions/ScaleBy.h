#pragma once

#include "engine/actions/ScaleTo.h"

namespace tf {

// Multiplies the target's scale by a factor over the duration.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace tf
