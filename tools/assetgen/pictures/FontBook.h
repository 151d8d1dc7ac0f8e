#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace assetgen {

// A rendered run of text: 8-bit coverage, `width` × `height`, with the font's metrics.
struct TextMask {
    std::vector<uint8_t> coverage;
    int width = 0;
    int height = 0;
    int ascent = 0;
    int advance = 0;  // horizontal advance of a single glyph (bitmap fonts)
    int minX = 0;     // ink offset of a single glyph from its origin

    // Box of the covered pixels (x1, y1 exclusive); false when nothing is covered.
    bool ink(int& x0, int& y0, int& x1, int& y1) const;
};

// The TrueType faces every picture is lettered with: the Debian DejaVu Sans family, found
// through fontconfig or in the package's standard folder.
class FontBook {
  public:
    FontBook() = default;
    ~FontBook();
    FontBook(const FontBook&) = delete;
    FontBook& operator=(const FontBook&) = delete;

    // Finds the regular and bold faces; false (with a message) when either is missing.
    bool open();
    const std::string& regularPath() const { return m_regular; }

    // White-on-nothing coverage of one line of UTF-8 text; empty mask for empty text.
    TextMask render(const std::string& text, bool bold, int pixelSize);
    // One glyph with its metrics, for bitmap fonts.
    TextMask glyph(uint16_t code, bool bold, int pixelSize);
    int lineSkip(bool bold, int pixelSize);
    int ascent(bool bold, int pixelSize);

  private:
    TTF_Font* font(bool bold, int pixelSize);

    std::string m_regular;
    std::string m_bold;
    std::map<std::pair<bool, int>, TTF_Font*> m_fonts;
};

}  // namespace assetgen
