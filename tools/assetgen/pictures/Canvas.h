#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// How a shape is coloured: one colour, or a linear blend across the shape's box on the canvas.
struct Paint {
    enum class Kind { Solid, Vertical, Horizontal };
    Kind kind = Kind::Solid;
    Rgba from;
    Rgba to;
    static Paint solid(Rgba c) { return {Kind::Solid, c, c}; }
};

// Maps canvas points into a shape's own space (used for icons, which are drawn in a 100-unit
// box, scaled, turned and placed). `scale` is the canvas length of one shape unit.
struct Affine {
    float cx = 0, cy = 0;  // canvas point that shape point (ox, oy) lands on
    float ox = 0, oy = 0;
    float scale = 1;
    float cosA = 1, sinA = 0;
    void toShape(float x, float y, float& sx, float& sy) const;
    void toCanvas(float sx, float sy, float& x, float& y) const;
};

// An RGBA picture with straight (not premultiplied) alpha, drawn with antialiased signed
// distance shapes. Row 0 is the top of the picture.
class Canvas {
  public:
    // Signed distance in shape units: negative inside, positive outside.
    using Distance = std::function<float(float x, float y)>;

    Canvas(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<Rgba>& pixels() const { return m_pixels; }
    Rgba at(int x, int y) const { return m_pixels[size_t(y) * m_width + x]; }
    void set(int x, int y, Rgba c) { m_pixels[size_t(y) * m_width + x] = c; }

    // Covers the shape given by `distance` inside the shape-space box (x0, y0)-(x1, y1).
    // With `erase` the shape cuts the picture's alpha instead of painting.
    void drawShape(const Distance& distance, float x0, float y0, float x1, float y1,
                   const Paint& paint, const Affine& transform, bool erase = false);
    // Blends an 8-bit coverage mask (w × h, row-major) with its top-left corner at (x, y).
    void drawMask(const std::vector<uint8_t>& mask, int w, int h, int x, int y, const Paint& paint);
    // Copies another canvas with its top-left corner at (x, y), blending over.
    void blit(const Canvas& source, int x, int y);
    // Removes as much of the picture as `source` covers, its top-left corner at (x, y).
    void eraseWith(const Canvas& source, int x, int y);
    void fill(const Paint& paint);

  private:
    void blend(int x, int y, Rgba c, float coverage);
    Rgba paintAt(const Paint& paint, float x, float y, float bx0, float by0, float bx1,
                 float by1) const;

    int m_width;
    int m_height;
    std::vector<Rgba> m_pixels;
};

}  // namespace assetgen
