#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace tf {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Breaks a label's text into lines and places them in the label's box. Pure: the font is
// reached only through the measure function, so wrapping and alignment are the same for
// TrueType, bitmap-font and character-map labels.
class LabelLayout {
  public:
    // Width in points of a piece of text set on one line.
    using Measure = std::function<float(std::string_view)>;

    struct Line {
        std::string text;
        float width = 0.f;
        // Bottom-left corner of the line's box in the label's space (y up).
        Vec2 origin;
    };
    struct Result {
        std::vector<Line> lines;
        // The label's content size: the box when one is set, else the text's extent.
        Size size;
    };

    // '\n' always breaks. With a positive `box.width`, words wrap at spaces (the space at a
    // break is dropped) and a word wider than the box breaks between characters, which also
    // wraps text written without spaces. A zero box dimension follows the text.
    static Result layout(std::string_view text, const Size& box, float lineHeight,
                         TextHAlignment hAlign, TextVAlignment vAlign, const Measure& measure);

    // Lines only, before placement.
    static std::vector<std::string> wrap(std::string_view text, float maxWidth,
                                         const Measure& measure);

    // Next code point of UTF-8 text starting at `pos`, which moves past it; a malformed byte
    // reads as U+FFFD and moves one byte.
    static uint32_t decodeUtf8(std::string_view text, size_t& pos);
};

}  // namespace tf
