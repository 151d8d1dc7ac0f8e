#pragma once

#include "engine/actions/ActionInstant.h"

namespace tf {

// Removes the target from its parent (with cleanup unless asked otherwise).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;
    void update(float t) override;

  private:
    bool m_cleanup = true;
};

}  // namespace tf
