#pragma once

#include "engine/core/Geometry.h"

namespace tf {

// Where a design of fixed proportions sits in a window of any size: as large as fits, centred,
// with bars on the two sides that are left over. The renderer draws into `area` and pointer
// positions are read back through it, so a click lands on what is drawn under it. Window
// units throughout (origin top-left, y down), whether pixels or SDL window coordinates.
class Letterbox {
  public:
    Letterbox() = default;
    static Letterbox fit(const Size& window, const Size& design);

    // x, y: top-left corner in the window; whole units, so that the picture lands on pixels.
    const Rect& getArea() const { return m_area; }
    // A window point as a design point (origin bottom-left, y up). Points on the bars lie
    // outside the design's 0..width, 0..height.
    Vec2 toDesign(const Vec2& windowPoint) const;
    // The window point a design point is drawn at.
    Vec2 toWindow(const Vec2& designPoint) const;

  private:
    Rect m_area{0.f, 0.f, 1.f, 1.f};
    Size m_design{1.f, 1.f};
};

}  // namespace tf
