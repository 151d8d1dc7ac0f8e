#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/Color.h"

namespace tf {

// Changes the target's colour to a colour, from its colour when the action starts.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);

    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Color3B m_to;
    Color3B m_from;
};

}  // namespace tf
