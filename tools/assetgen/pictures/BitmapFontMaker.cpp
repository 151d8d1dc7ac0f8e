/*
 * Draws the font's characters onto one page and writes the matching text description. The glyph
 * masks are made first, because their sizes, widened by the outline, are what the packer needs to
 * place the frames and size the page. Codes, masks and frames are parallel lists joined by index,
 * so the packer must leave the frames in the order given.
 */
#include "pictures/BitmapFontMaker.h"

#include <cmath>
#include <sstream>

#include "pictures/FontBook.h"
#include "pictures/SheetPacker.h"

namespace assetgen {

bool BitmapFontMaker::render(const PictureCatalog::BitmapFont& font, const DrawScript& script,
                             FontBook& fonts, const std::string& pageFile, Canvas& page,
                             std::string& fnt, std::string& error) {
    Paint paint, outlinePaint;
    if (!script.parseColor(font.color, paint) ||
        !script.parseColor(font.outlineColor, outlinePaint)) {
        error = font.where + ": bad colour";
        return false;
    }
    std::vector<uint16_t> codes;
    for (uint16_t c = 32; c < 127; ++c) codes.push_back(c);
    for (uint16_t c : {0xA1, 0xBF, 0xC1, 0xC9, 0xCD, 0xD1, 0xD3, 0xDA, 0xDC, 0xE1, 0xE9, 0xED, 0xF1,
                       0xF3, 0xFA, 0xFC}) {
        codes.push_back(c);
    }
    // Whole pixels of room on each side for the outline: a width of 1.5 reserves 2.
    const int pad = int(std::ceil(font.outline));
    std::vector<TextMask> masks;
    std::vector<SheetPacker::Frame> frames;
    for (uint16_t c : codes) {
        masks.push_back(fonts.glyph(c, font.bold, font.size));
        const TextMask& m = masks.back();
        // A glyph without coverage takes no room on the page but still gets a char line below,
        // since its advance moves the pen.
        const int w = m.coverage.empty() ? 0 : m.width + 2 * pad;
        const int h = m.coverage.empty() ? 0 : m.height + 2 * pad;
        frames.push_back({std::to_string(c), w, h});
    }
    int w = 0, h = 0;
    SheetPacker::pack(frames, w, h);
    page = Canvas(w, h);
    for (size_t i = 0; i < codes.size(); ++i) {
        const TextMask& m = masks[i];
        if (m.coverage.empty()) continue;
        const int x = frames[i].x + pad, y = frames[i].y + pad;
        // The outline is the mask stamped at each whole-pixel offset within a disc. With outline 1
        // the limit is 1.5, so the centre and its four neighbours are stamped and the diagonals,
        // at 2, are skipped.
        for (int dy = -pad; dy <= pad && pad > 0; ++dy) {
            for (int dx = -pad; dx <= pad; ++dx) {
                if (dx * dx + dy * dy > font.outline * font.outline + 0.5f) continue;
                page.drawMask(m.coverage, m.width, m.height, x + dx, y + dy, outlinePaint);
            }
        }
        // The fill goes on last, because the stamps also cover the glyph's own area.
        page.drawMask(m.coverage, m.width, m.height, x, y, paint);
    }
    // The frames include the outline, so the line grows by pad above and below, and the baseline
    // moves down by the pad above it.
    const int lineHeight = fonts.lineSkip(font.bold, font.size) + 2 * pad;
    const int base = fonts.ascent(font.bold, font.size) + pad;
    std::ostringstream o;
    o << "info face=\"DejaVu Sans" << (font.bold ? " Bold" : "") << "\" size=" << font.size
      << " bold=" << (font.bold ? 1 : 0)
      << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n"
      << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << w
      << " scaleH=" << h << " pages=1 packed=0\n"
      << "page id=0 file=\"" << pageFile << "\"\n"
      << "chars count=" << codes.size() << "\n";
    for (size_t i = 0; i < codes.size(); ++i) {
        // An xoffset of -pad puts the glyph itself, not its outline, at the pen, and the advance
        // leaves the outline out, so spacing matches the plain font. The shared yoffset of 0
        // relies on the masks having a common top row.
        o << "char id=" << codes[i] << " x=" << frames[i].x << " y=" << frames[i].y
          << " width=" << frames[i].width << " height=" << frames[i].height << " xoffset=" << -pad
          << " yoffset=0 xadvance=" << masks[i].advance << " page=0 chnl=15\n";
    }
    fnt = o.str();
    return true;
}

}  // namespace assetgen
