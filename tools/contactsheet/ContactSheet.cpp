/*
 * Composes the sheet on one canvas that the constructor sizes and fills with the background.
 * open() readies the font that letter() renders with, so it comes before the first place(). Each
 * place() works out its tile's corner from the index, writes the caption and then averages the
 * shot down into the space above it.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <iostream>

namespace {

constexpr assetgen::Rgba kBackground{24, 24, 28, 255};
constexpr int kCaptionPixels = 13;

int tileWidth(int shotWidth, int shrink) {
    return shotWidth / shrink;
}
int tileHeight(int shotHeight, int shrink) {
    return shotHeight / shrink + ContactSheet::kCaptionHeight;
}

}  // namespace

// Rounds the row count up and leaves a gap on every side. Ten 480 x 800 shots in 8 columns at
// shrink 4 take 2 rows: 6 + 8 * 126 = 1014 wide, 6 + 2 * 228 = 462 high.
ContactSheet::ContactSheet(int columns, int count, int shotWidth, int shotHeight, int shrink)
    : m_columns(columns),
      m_shotWidth(shotWidth),
      m_shotHeight(shotHeight),
      m_shrink(shrink),
      m_picture(
          kGap + columns * (tileWidth(shotWidth, shrink) + kGap),
          kGap + ((count + columns - 1) / columns) * (tileHeight(shotHeight, shrink) + kGap)) {
    m_picture.fill(assetgen::Paint::solid(kBackground));
}

bool ContactSheet::open() {
    return m_fonts.open();
}

void ContactSheet::place(int index, const assetgen::Canvas& shot, const std::string& caption) {
    const int width = tileWidth(m_shotWidth, m_shrink);
    const int x0 = kGap + (index % m_columns) * (width + kGap);
    const int y0 = kGap + (index / m_columns) * (tileHeight(m_shotHeight, m_shrink) + kGap);
    // Lettered before the size check, so a tile without a shot still names what is missing.
    letter(x0, y0 + m_shotHeight / m_shrink, width, caption);
    if (shot.width() != m_shotWidth || shot.height() != m_shotHeight) {
        std::cerr << "contact sheet: the shot of \"" << caption << "\" is " << shot.width() << " x "
                  << shot.height() << ", not " << m_shotWidth << " x " << m_shotHeight
                  << "; its tile stays empty\n";
        return;
    }
    // Each tile pixel is the mean of the shrink × shrink block of the shot under it.
    const int area = m_shrink * m_shrink;
    // The size check above keeps these reads inside the shot; columns or rows left over when the
    // size is not a multiple of the shrink are dropped.
    for (int y = 0; y < m_shotHeight / m_shrink; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < m_shrink; ++j) {
                for (int i = 0; i < m_shrink; ++i) {
                    const assetgen::Rgba c = shot.at(x * m_shrink + i, y * m_shrink + j);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            m_picture.set(x0 + x, y0 + y,
                          {uint8_t(r / area), uint8_t(g / area), uint8_t(b / area), 255});
        }
    }
}

void ContactSheet::letter(int x, int y, int width, const std::string& caption) {
    const assetgen::TextMask text = m_fonts.render(caption, false, kCaptionPixels);
    if (text.width == 0) return;
    // A caption wider than its tile is cut at the tile's right edge.
    const int shown = std::min(text.width, width);
    // Repacks the rows, because a cut caption has a shorter stride than the rendered text.
    std::vector<uint8_t> mask(size_t(shown) * text.height);
    for (int j = 0; j < text.height; ++j) {
        for (int i = 0; i < shown; ++i)
            mask[size_t(j) * shown + i] = text.coverage[size_t(j) * text.width + i];
    }
    // A caption that fills or overruns the tile starts at its left edge.
    const int left = x + (width - shown) / 2;
    const int top = y + (kCaptionHeight - text.height) / 2;
    m_picture.drawMask(mask, shown, text.height, left, top,
                       assetgen::Paint::solid({235, 235, 235, 255}));
}
