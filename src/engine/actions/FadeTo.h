#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace tf {

// Changes the target's opacity to a value, from its opacity when the action starts.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    bool initWithDuration(float duration, uint8_t opacity);

    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

}  // namespace tf
