/*
 * Fits a design into a window at one common scale and converts points both ways through the
 * resulting area, flipping y between top-left and bottom-left origins.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace tf {

Letterbox Letterbox::fit(const Size& window, const Size& design) {
    Letterbox box;
    // An empty size would divide by zero, so the default 1 x 1 box is returned.
    if (window.width <= 0.f || window.height <= 0.f || design.width <= 0.f || design.height <= 0.f)
        return box;
    box.m_design = design;
    // The smaller ratio wins: a 400 x 300 design in a 1000 x 500 window scales by 1.667 to 667 x
    // 500, placed at x = 166.
    const float scale = std::min(window.width / design.width, window.height / design.height);
    const float width = std::max(1.f, std::round(design.width * scale));
    const float height = std::max(1.f, std::round(design.height * scale));
    box.m_area = Rect(std::floor((window.width - width) / 2.f),
                      std::floor((window.height - height) / 2.f), width, height);
    return box;
}

Vec2 Letterbox::toDesign(const Vec2& windowPoint) const {
    return {(windowPoint.x - m_area.origin.x) * m_design.width / m_area.size.width,
            (m_area.origin.y + m_area.size.height - windowPoint.y) * m_design.height /
                m_area.size.height};
}

Vec2 Letterbox::toWindow(const Vec2& designPoint) const {
    return {m_area.origin.x + designPoint.x * m_area.size.width / m_design.width,
            m_area.origin.y + m_area.size.height -
                designPoint.y * m_area.size.height / m_design.height};
}

}  // namespace tf
