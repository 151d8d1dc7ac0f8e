#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/core/Color.h"

namespace tf {

// Adds a (possibly negative) amount to each colour channel of the target, clamped to 0..255.
class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, int16_t deltaR, int16_t deltaG, int16_t deltaB);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    int16_t m_deltaR = 0, m_deltaG = 0, m_deltaB = 0;
    Color3B m_from;
};

}  // namespace tf
