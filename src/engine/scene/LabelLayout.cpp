/*
 * Turns a string into positioned lines of text. layout() calls wrap(), which cuts the text at '\n'
 * into paragraphs and hands each to wrapParagraph(); it then measures the finished lines and
 * places them from the top down. decodeUtf8() supplies the character boundaries, so a forced break
 * does not split a well-formed multi-byte character. Nothing is kept between calls, and the
 * measure function runs many times per text, so it should give the same width for the same string.
 */
#include "engine/scene/LabelLayout.h"

#include <algorithm>

namespace tf {

namespace {

// Byte length of the code point starting at `pos`.
size_t codePointLength(std::string_view text, size_t pos) {
    // At least 1, since decodeUtf8() advances over malformed bytes too; the breaking loops below
    // rely on that to make progress.
    size_t next = pos;
    LabelLayout::decodeUtf8(text, next);
    return next - pos;
}

// Greedy wrap of one paragraph (no '\n' in it).
void wrapParagraph(std::string_view paragraph, float maxWidth, const LabelLayout::Measure& measure,
                   std::vector<std::string>& out) {
    // Without a width limit the paragraph stays one line, even when it is empty.
    if (maxWidth <= 0.f) {
        out.emplace_back(paragraph);
        return;
    }
    std::string line;
    bool lineStarted = false;
    size_t start = 0;
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(start, end - start);
        start = end + 1;

        std::string candidate = lineStarted ? line + " " + std::string(word) : std::string(word);
        // The first word is taken unmeasured, so an over-long one leaves no empty line ahead of
        // it. Consecutive spaces yield empty words, and joining those restores the spaces.
        if (!lineStarted || measure(candidate) <= maxWidth) {
            line = std::move(candidate);
            lineStarted = true;
        } else {
            out.push_back(std::move(line));
            line = std::string(word);
        }
        // A line that still does not fit holds one over-long word: break it between
        // characters, keeping at least one character per line.
        while (measure(line) > maxWidth && codePointLength(line, 0) < line.size()) {
            // With a limit of 3 and characters 1 wide, "cdefgh" gives "cde" and leaves "fgh" in
            // `line`, where the next word may still join it.
            size_t cut = codePointLength(line, 0);
            while (cut < line.size()) {
                size_t next = cut + codePointLength(line, cut);
                if (measure(std::string_view(line).substr(0, next)) > maxWidth) break;
                cut = next;
            }
            out.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
        if (end == paragraph.size()) break;
    }
    out.push_back(std::move(line));
}

}  // namespace

// `pos` must be below text.size(), because the lead byte is read before any length check.
uint32_t LabelLayout::decodeUtf8(std::string_view text, size_t& pos) {
    constexpr uint32_t kReplacement = 0xFFFD;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || pos + extra >= text.size()) {
        ++pos;
        return kReplacement;
    }
    // Keeps the lead's 5, 4 or 3 payload bits for `extra` 1, 2 or 3. E2 82 AC gives 2, then 0x82,
    // then 0x20AC.
    uint32_t cp = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + i);
        if ((c >> 6) != 0x2) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest value that needs each length. C0 80 decodes to 0, below 0x80, so it is refused as
    // overlong.
    static constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

std::vector<std::string> LabelLayout::wrap(std::string_view text, float maxWidth,
                                           const Measure& measure) {
    std::vector<std::string> lines;
    // Empty text has no lines, but a trailing '\n' adds an empty one: "a\n" gives "a" and "".
    if (text.empty()) return lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        wrapParagraph(paragraph, maxWidth, measure, lines);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

LabelLayout::Result LabelLayout::layout(std::string_view text, const Size& box, float lineHeight,
                                        TextHAlignment hAlign, TextVAlignment vAlign,
                                        const Measure& measure) {
    Result result;
    float widest = 0.f;
    for (std::string& s : wrap(text, box.width, measure)) {
        Line line;
        line.width = measure(s);
        line.text = std::move(s);
        widest = std::max(widest, line.width);
        result.lines.push_back(std::move(line));
    }
    const float textHeight = lineHeight * static_cast<float>(result.lines.size());
    result.size.width = box.width > 0.f ? box.width : widest;
    result.size.height = box.height > 0.f ? box.height : textHeight;

    // `top` is the upper edge of the first line. Two lines of 20 in a box 100 high start at 100,
    // 70 or 40 for TOP, CENTER or BOTTOM, so the first origin is at 80, 50 or 20.
    float top = result.size.height;
    if (vAlign == TextVAlignment::CENTER) top -= (result.size.height - textHeight) * 0.5f;
    if (vAlign == TextVAlignment::BOTTOM) top = textHeight;
    for (size_t i = 0; i < result.lines.size(); ++i) {
        Line& line = result.lines[i];
        // Negative when a single character is wider than the box; centred and right-aligned lines
        // then begin left of 0.
        float free = result.size.width - line.width;
        float x = hAlign == TextHAlignment::LEFT     ? 0.f
                  : hAlign == TextHAlignment::CENTER ? free * 0.5f
                                                     : free;
        line.origin = {x, top - lineHeight * static_cast<float>(i + 1)};
    }
    return result;
}

}  // namespace tf
