#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace tf {

// One finger on the screen, in design points (origin bottom-left, y up).
class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getStartLocation() const { return m_start; }
    // Movement since the previous location.
    Vec2 getDelta() const { return m_location - m_previous; }

    // The finger moved: the current location becomes the previous one.
    void moveTo(const Vec2& location);

  private:
    Touch() = default;

    int m_id = 0;
    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_location;
};

}  // namespace tf
