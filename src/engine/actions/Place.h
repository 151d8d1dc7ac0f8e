#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/core/Geometry.h"

namespace tf {

// Puts the target at a position.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);

    Place* clone() const override;
    void update(float t) override;

  private:
    Vec2 m_position;
};

}  // namespace tf
