#pragma once

#include "engine/actions/ActionInterval.h"

namespace tf {

// Scales the target to a scale, from its scale when the action starts.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    bool initWithDuration(float duration, float scaleX, float scaleY);

    float m_endX = 1.f, m_endY = 1.f;
    float m_startX = 1.f, m_startY = 1.f;
    float m_deltaX = 0.f, m_deltaY = 0.f;
};

}  // namespace tf
