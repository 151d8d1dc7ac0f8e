/*
 * Holds tightly packed RGBA pixels and looks them up with bounds checks.
 */
#include "engine/render/Image.h"

#include <cstddef>
#include <utility>

namespace tf {

Image::Image(int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return;
    m_width = width;
    m_height = height;
    m_rgba = std::move(rgba);
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B::TRANSPARENT;
    // Rows follow each other without padding: in a 10-wide picture (3, 2) starts at byte (2 × 10 +
    // 3) × 4 = 92.
    const uint8_t* p = m_rgba.data() + (static_cast<std::size_t>(y) * m_width + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace tf
