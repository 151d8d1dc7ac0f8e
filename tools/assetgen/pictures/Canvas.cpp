/*
 * Rasterises shapes, masks and other canvases into an RGBA pixel array. Painting calls work out a
 * coverage per pixel, take the colour from paintAt() where a Paint is given, and end in blend();
 * erasing calls lower alpha directly. blend() does not check its coordinates, so its callers clip
 * to the canvas first. Affine links the two spaces: toCanvas() finds the area a shape touches and
 * toShape() takes each pixel back to the shape.
 */
#include "pictures/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Inverse of toCanvas(): it undoes the scale, then turns the other way, so scale must not be 0.
// With a quarter turn (cosA 0, sinA 1), scale 2 and both origins at 0, shape point (1, 0) lands on
// canvas (0, 2) and comes back as (1, 0).
void Affine::toShape(float x, float y, float& sx, float& sy) const {
    const float dx = (x - cx) / scale;
    const float dy = (y - cy) / scale;
    sx = ox + dx * cosA + dy * sinA;
    sy = oy - dx * sinA + dy * cosA;
}

void Affine::toCanvas(float sx, float sy, float& x, float& y) const {
    const float dx = sx - ox;
    const float dy = sy - oy;
    x = cx + (dx * cosA - dy * sinA) * scale;
    y = cy + (dx * sinA + dy * cosA) * scale;
}

// Sizes below 1 become 1, so there is at least one pixel; the pixels start fully transparent.
Canvas::Canvas(int width, int height)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_pixels(size_t(m_width) * size_t(m_height)) {}

static uint8_t mix(uint8_t a, uint8_t b, float t) {
    return uint8_t(std::lround(a + (float(b) - float(a)) * t));
}

Rgba Canvas::paintAt(const Paint& paint, float x, float y, float bx0, float by0, float bx1,
                     float by1) const {
    float t = 0;
    // A box without height or width leaves t at 0, which avoids dividing by zero and gives the
    // first colour.
    if (paint.kind == Paint::Kind::Vertical && by1 > by0) t = (y - by0) / (by1 - by0);
    if (paint.kind == Paint::Kind::Horizontal && bx1 > bx0) t = (x - bx0) / (bx1 - bx0);
    if (paint.kind == Paint::Kind::Solid) return paint.from;
    // Antialiased edge pixels can lie just outside the box, where t would leave 0..1 and mix()
    // would overflow a byte.
    t = std::clamp(t, 0.0f, 1.0f);
    return {mix(paint.from.r, paint.to.r, t), mix(paint.from.g, paint.to.g, t),
            mix(paint.from.b, paint.to.b, t), mix(paint.from.a, paint.to.a, t)};
}

void Canvas::blend(int x, int y, Rgba c, float coverage) {
    Rgba& d = m_pixels[size_t(y) * m_width + x];
    const float sa = (c.a / 255.0f) * coverage;
    // Leaving here also keeps oa above 0 for the division below when the target is transparent.
    if (sa <= 0) return;
    const float da = d.a / 255.0f;
    // Source-over for straight alpha: colours are weighted by alpha and divided by the resulting
    // alpha. White at half coverage over opaque black gives 128 at alpha 255; over an empty pixel
    // it stays 255 at alpha 128.
    const float oa = sa + da * (1 - sa);
    auto channel = [&](uint8_t s, uint8_t dst) {
        return uint8_t(std::lround((s * sa + dst * da * (1 - sa)) / oa));
    };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b),
         uint8_t(std::lround(std::min(1.0f, oa) * 255))};
}

void Canvas::drawShape(const Distance& distance, float x0, float y0, float x1, float y1,
                       const Paint& paint, const Affine& transform, bool erase) {
    // Canvas box of the shape's box: transform the four corners.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (const auto& c : corners) {
        float px, py;
        transform.toCanvas(c[0], c[1], px, py);
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    // The extra pixel on each side keeps the soft edge, which reaches half a pixel beyond the
    // shape.
    const int ix0 = std::max(0, int(std::floor(minX - 1)));
    const int iy0 = std::max(0, int(std::floor(minY - 1)));
    const int ix1 = std::min(m_width - 1, int(std::ceil(maxX + 1)));
    const int iy1 = std::min(m_height - 1, int(std::ceil(maxY + 1)));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            float sx, sy;
            // Samples at the pixel's centre, hence the 0.5.
            transform.toShape(x + 0.5f, y + 0.5f, sx, sy);
            // Scaling turns the distance into canvas pixels, so edges stay one pixel soft at
            // whatever size the shape is drawn.
            const float d = distance(sx, sy) * transform.scale;
            // A centre on the edge gets 0.5, half a pixel inside gets 1 and half a pixel outside
            // gets 0.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            if (erase) {
                Rgba& p = m_pixels[size_t(y) * m_width + x];
                p.a = uint8_t(std::lround(p.a * (1 - coverage)));
                continue;
            }
            blend(x, y, paintAt(paint, x + 0.5f, y + 0.5f, minX, minY, maxX, maxY), coverage);
        }
    }
}

// The mask must hold at least w * h bytes. A gradient runs over the whole mask box, including
// parts clipped by the canvas.
void Canvas::drawMask(const std::vector<uint8_t>& mask, int w, int h, int x, int y,
                      const Paint& paint) {
    for (int j = 0; j < h; ++j) {
        const int cy = y + j;
        if (cy < 0 || cy >= m_height) continue;
        for (int i = 0; i < w; ++i) {
            const int cx = x + i;
            if (cx < 0 || cx >= m_width) continue;
            const uint8_t m = mask[size_t(j) * w + i];
            if (m == 0) continue;
            blend(cx, cy,
                  paintAt(paint, float(cx), float(cy), float(x), float(y), float(x + w),
                          float(y + h)),
                  m / 255.0f);
        }
    }
}

void Canvas::blit(const Canvas& source, int x, int y) {
    for (int j = 0; j < source.height(); ++j) {
        const int cy = y + j;
        if (cy < 0 || cy >= m_height) continue;
        for (int i = 0; i < source.width(); ++i) {
            const int cx = x + i;
            if (cx < 0 || cx >= m_width) continue;
            blend(cx, cy, source.at(i, j), 1.0f);
        }
    }
}

void Canvas::eraseWith(const Canvas& source, int x, int y) {
    for (int j = 0; j < source.height(); ++j) {
        const int cy = y + j;
        if (cy < 0 || cy >= m_height) continue;
        for (int i = 0; i < source.width(); ++i) {
            const int cx = x + i;
            if (cx < 0 || cx >= m_width) continue;
            Rgba& p = m_pixels[size_t(cy) * m_width + cx];
            // Alpha is scaled by what the source leaves uncovered, and colour is kept: 200 under a
            // source alpha of 128 becomes 100.
            p.a = uint8_t(std::lround(p.a * (1 - source.at(i, j).a / 255.0f)));
        }
    }
}

// Blends rather than overwrites, so a translucent paint lets the earlier picture show through.
void Canvas::fill(const Paint& paint) {
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            blend(x, y, paintAt(paint, x + 0.5f, y + 0.5f, 0, 0, float(m_width), float(m_height)),
                  1.0f);
        }
    }
}

}  // namespace assetgen
