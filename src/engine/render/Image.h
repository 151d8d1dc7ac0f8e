#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

namespace tf {

// A picture in memory, as the renderer reads a frame back: 8-bit RGBA pixels, rows from the
// top, with no gap between rows.
class Image {
  public:
    Image() = default;
    // `rgba` holds width × height × 4 bytes; anything else makes an empty image.
    Image(int width, int height, std::vector<uint8_t> rgba);

    bool empty() const { return m_width == 0 || m_height == 0; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::vector<uint8_t>& getData() const { return m_rgba; }
    // The pixel at (x, y) from the top-left corner; transparent outside the picture.
    Color4B getPixel(int x, int y) const;

  private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
};

}  // namespace tf
