/*
 * Draws a row of equal cells, where cell i shows character first + i. A size search over the ten
 * digits fixes one font size and one vertical shift, and the cells are then filled with either a
 * glyph or a substitute icon. Glyphs outside the digits take no part in the search, so they may be
 * larger than the cell and are clipped to it.
 */
#include "pictures/CharMapStrip.h"

#include <algorithm>
#include <cmath>

#include "pictures/FontBook.h"

namespace assetgen {

namespace {

// One or two bytes are enough for codes below 0x800, which callers must keep to: 0xE9 becomes C3
// A9.
std::string utf8(int code) {
    std::string s;
    if (code < 0x80) {
        s += char(code);
    } else {
        s += char(0xC0 | (code >> 6));
        s += char(0x80 | (code & 0x3F));
    }
    return s;
}

}  // namespace

bool CharMapStrip::render(const PictureCatalog::CharMap& map, const DrawScript& script,
                          FontBook& fonts, Canvas& out, std::string& error) {
    Paint paint, outlinePaint;
    if (!script.parseColor(map.color, paint) ||
        !script.parseColor(map.outlineColor, outlinePaint)) {
        error = map.where + ": bad colour";
        return false;
    }
    out = Canvas(map.cellWidth * map.count, map.cellHeight);
    const int pad = int(std::ceil(map.outline));
    // One size for every cell, chosen so the digits fill the cell: the tallest digit may use
    // 86 % of the height and the widest the whole width less a pixel each side.
    int size = map.cellHeight * 3 / 2;
    int digitTop = 0, digitBottom = 0;
    // Sizes are tried from large to small, so the first that fits is the largest.
    for (; size > 6; --size) {
        // The top starts far above a real row so that the first digit with ink replaces it.
        int widest = 0, top = 1 << 20, bottom = 0;
        for (char d = '0'; d <= '9'; ++d) {
            TextMask m = fonts.render(std::string(1, d), map.bold, size);
            int x0, y0, x1, y1;
            if (!m.ink(x0, y0, x1, y1)) continue;
            widest = std::max(widest, x1 - x0);
            top = std::min(top, y0);
            bottom = std::max(bottom, y1);
        }
        // The outline counts on both sides. A cell 20 high allows 17 rows from the highest digit
        // top to the lowest digit bottom, outline included.
        if (widest + 2 * pad <= map.cellWidth - 2 &&
            (bottom - top) + 2 * pad <= int(map.cellHeight * 0.86f)) {
            digitTop = top;
            digitBottom = bottom;
            break;
        }
    }
    // Every glyph shares the digits' baseline, so a label's characters line up.
    const int shiftY = (map.cellHeight - (digitBottom - digitTop)) / 2 - digitTop;
    for (int i = 0; i < map.count; ++i) {
        const int code = map.first + i;
        const int cellX = i * map.cellWidth;
        auto sub = std::find_if(map.substitutes.begin(), map.substitutes.end(),
                                [&](const auto& s) { return s.first == code; });
        if (sub != map.substitutes.end()) {
            // Icons bypass the glyph path: they are centred at 90 % of the cell's shorter side, in
            // the fill colour and without the map's outline.
            const float side = std::min(map.cellWidth, map.cellHeight) * 0.9f;
            std::string op = "icon " + sub->second + " " +
                             std::to_string(cellX + map.cellWidth / 2.0f) + " " +
                             std::to_string(map.cellHeight / 2.0f) + " " + std::to_string(side) +
                             " " + map.color;
            if (!script.draw(op, out, nullptr, fonts, error)) {
                error = map.where + ": " + error;
                return false;
            }
            continue;
        }
        TextMask m = fonts.render(utf8(code), map.bold, size);
        int x0, y0, x1, y1;
        // A character without ink leaves its cell transparent but keeps its place, so later cells
        // stay aligned with their codes.
        if (!m.ink(x0, y0, x1, y1)) continue;
        // Centres the ink rather than the mask by taking off the empty columns before x0: in a
        // cell 16 wide, ink from 3 to 11 gives an offset of 1 and lands on 4 to 12.
        const int left = cellX + (map.cellWidth - (x1 - x0)) / 2 - x0;
        // With digit ink from row 4 to 18 in a cell 20 high, the shift is (20 - 14) / 2 - 4 = -1.
        // Using it unchanged for other glyphs relies on the masks sharing a baseline row at one
        // size.
        const int top = shiftY;
        // Cells must not bleed into each other: draw through a cell-sized canvas.
        Canvas cell(map.cellWidth, map.cellHeight);
        if (pad > 0) {
            for (int dy = -pad; dy <= pad; ++dy) {
                for (int dx = -pad; dx <= pad; ++dx) {
                    // Keeps the stamps within a disc, so the outline is round rather than square.
                    if (dx * dx + dy * dy > map.outline * map.outline + 0.5f) continue;
                    cell.drawMask(m.coverage, m.width, m.height, left - cellX + dx, top + dy,
                                  outlinePaint);
                }
            }
        }
        cell.drawMask(m.coverage, m.width, m.height, left - cellX, top, paint);
        out.blit(cell, cellX, 0);
    }
    return true;
}

}  // namespace assetgen
