/*
 * Reads bitmap font text line by line: each line is split into a tag and key=value pairs, its
 * numbers are range-checked, and the result lands in the glyph table, the kerning table or the
 * font-wide fields. create() goes through a process-wide cache, while createWithString() parses
 * afresh on each call. Both give up on a font without a page picture, whereas a bad line is only
 * counted and skipped.
 */
#include "engine/resources/BMFontConfiguration.h"

#include <charconv>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/FileUtils.h"

namespace tf {

namespace {

// Being a function-local static, the map is built on first use and does not depend on the
// initialisation order of other statics.
std::unordered_map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::unordered_map<std::string, RefPtr<BMFontConfiguration>> fonts;
    return fonts;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// One line split into its tag and key=value pairs. Quoted values may hold spaces.
struct FntLine {
    // The tag, keys and values are views into the text given to the constructor, so that text must
    // outlive the line.
    std::string_view tag;
    std::unordered_map<std::string_view, std::string_view> values;
    bool broken = false;

    explicit FntLine(std::string_view line) {
        size_t i = 0;
        auto skipSpaces = [&] {
            while (i < line.size() && isSpace(line[i])) ++i;
        };
        skipSpaces();
        size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        tag = line.substr(start, i - start);
        while (true) {
            skipSpaces();
            if (i >= line.size()) break;
            start = i;
            while (i < line.size() && line[i] != '=' && !isSpace(line[i])) ++i;
            std::string_view key = line.substr(start, i - start);
            if (i >= line.size() || line[i] != '=') continue;  // a bare word: nothing to read
            ++i;
            std::string_view value;
            if (i < line.size() && line[i] == '"') {
                // The search starts after the opening quote and the value leaves out both quotes:
                // file="my font.png" gives my font.png. Without a closing quote the split ends
                // here, keeping the pairs already read.
                size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) {
                    broken = true;
                    break;
                }
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                start = i;
                while (i < line.size() && !isSpace(line[i])) ++i;
                value = line.substr(start, i - start);
            }
            // A key repeated on the line keeps its last value.
            values[key] = value;
        }
    }

    bool has(std::string_view key) const { return values.count(key) != 0; }

    // The integer under `key`, or `fallback` when the key is absent; marks the line broken
    // when the value is not a whole number.
    long number(std::string_view key, long fallback = 0) {
        auto it = values.find(key);
        if (it == values.end()) return fallback;
        long v = 0;
        const char* begin = it->second.data();
        const char* end = begin + it->second.size();
        auto [ptr, ec] = std::from_chars(begin, end, v);
        // from_chars stops at the first character that does not fit, so 12.5 leaves ptr at the
        // dot. An empty value or one too large for a long sets ec instead.
        if (ec != std::errc() || ptr != end) {
            broken = true;
            return fallback;
        }
        return v;
    }
};

// Coordinates beyond this are nonsense for a font page and would only overflow later maths.
constexpr long kMaxCoordinate = 1 << 16;

bool inRange(long v, long lo, long hi) {
    return v >= lo && v <= hi;
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::create(const std::string& fntFile) {
    // Keyed by the resolved path, so different names that lead to the same file share one font.
    std::string key = FileUtils::getInstance()->fullPathForFilename(fntFile);
    if (key.empty()) {
        log("bitmap font %s: file not found", fntFile.c_str());
        return nullptr;
    }
    auto it = cache().find(key);
    if (it != cache().end()) return it->second.get();
    std::string data = FileUtils::getInstance()->getStringFromFile(fntFile);
    auto* font = new BMFontConfiguration();
    // A font that fails to parse never enters the cache, so the next call reads the file again.
    if (!font->parse(data, fntFile)) {
        font->release();
        return nullptr;
    }
    // Storing must come before release(): the map's reference is what keeps the font alive once
    // the creating one is given up. The caller gets a borrowed pointer.
    cache()[key] = font;
    font->release();  // the cache holds it now
    return font;
}

BMFontConfiguration* BMFontConfiguration::createWithString(std::string_view data,
                                                           const std::string& name) {
    return createWith(new BMFontConfiguration(),
                      [&](BMFontConfiguration* font) { return font->parse(data, name); });
}

void BMFontConfiguration::purgeCache() {
    // Gives up only the cache's references; a font retained elsewhere lives on, but a borrowed
    // pointer from create() does not keep one alive.
    cache().clear();
}

const BMFontConfiguration::Glyph* BMFontConfiguration::getGlyph(uint32_t id) const {
    auto it = m_glyphs.find(id);
    return it == m_glyphs.end() ? nullptr : &it->second;
}

float BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    if (m_kerning.empty()) return 0.f;
    // The key is packed as in parse(), with the first character in the upper 32 bits, so the order
    // of the pair matters.
    auto it = m_kerning.find((uint64_t(first) << 32) | second);
    return it == m_kerning.end() ? 0.f : it->second;
}

bool BMFontConfiguration::parse(std::string_view data, const std::string& name) {
    float tallest = 0.f;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        // A last line without a newline still gets parsed; start then moves past the end of the
        // data and the loop stops.
        if (end == std::string_view::npos) end = data.size();
        FntLine line(data.substr(start, end - start));
        start = end + 1;

        if (line.tag == "common") {
            long lineHeight = line.number("lineHeight");
            long base = line.number("base");
            // The broken flag is tested only after the number() calls, because they set it too.
            if (line.broken || !inRange(lineHeight, 0, kMaxCoordinate) ||
                !inRange(base, -kMaxCoordinate, kMaxCoordinate)) {
                ++m_skippedLines;
                continue;
            }
            m_lineHeight = static_cast<float>(lineHeight);
            m_base = static_cast<float>(base);
        } else if (line.tag == "page") {
            // The fallback of -1 makes a page line without an id fail the check below.
            long id = line.number("id", -1);
            if (line.broken || id < 0 || !line.has("file") || line.values["file"].empty()) {
                ++m_skippedLines;
                continue;
            }
            if (id == 0) {
                // The picture is named relative to the font file: fonts/a.fnt with file="a.png"
                // gives fonts/a.png. A name without a slash adds no folder.
                size_t slash = name.find_last_of('/');
                std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
                m_pageFile = folder + std::string(line.values["file"]);
            }
        } else if (line.tag == "char") {
            long id = line.number("id", -1);
            long x = line.number("x"), y = line.number("y");
            long w = line.number("width"), h = line.number("height");
            long xOffset = line.number("xoffset"), yOffset = line.number("yoffset");
            long xAdvance = line.number("xadvance");
            long page = line.number("page");
            if (line.broken || !inRange(id, 0, 0x10FFFF) || !inRange(x, 0, kMaxCoordinate) ||
                !inRange(y, 0, kMaxCoordinate) || !inRange(w, 0, kMaxCoordinate) ||
                !inRange(h, 0, kMaxCoordinate) ||
                !inRange(xOffset, -kMaxCoordinate, kMaxCoordinate) ||
                !inRange(yOffset, -kMaxCoordinate, kMaxCoordinate) ||
                !inRange(xAdvance, -kMaxCoordinate, kMaxCoordinate)) {
                ++m_skippedLines;
                continue;
            }
            // Glyphs of other pages are well formed, so they are left out without counting as
            // skipped lines.
            if (page != 0) continue;  // only page 0 is drawn
            Glyph g;
            g.rect = Rect(float(x), float(y), float(w), float(h));
            g.xOffset = float(xOffset);
            g.yOffset = float(yOffset);
            g.xAdvance = float(xAdvance);
            m_glyphs[static_cast<uint32_t>(id)] = g;
            if (float(h) > tallest) tallest = float(h);
        } else if (line.tag == "kerning") {
            long first = line.number("first", -1), second = line.number("second", -1);
            long amount = line.number("amount");
            if (line.broken || !inRange(first, 0, 0x10FFFF) || !inRange(second, 0, 0x10FFFF) ||
                !inRange(amount, -kMaxCoordinate, kMaxCoordinate)) {
                ++m_skippedLines;
                continue;
            }
            // For first=65 and second=86 the key is 65 * 2^32 + 86 = 279172874326. Widening to 64
            // bits before the shift keeps the upper half from being lost.
            m_kerning[(uint64_t(first) << 32) | uint64_t(second)] = float(amount);
        } else if (line.broken) {
            ++m_skippedLines;
        }
    }
    // Has to wait until all lines are read: a font with no positive line height takes the height
    // of its tallest page 0 glyph.
    if (m_lineHeight <= 0.f) m_lineHeight = tallest;
    if (m_skippedLines > 0)
        log("bitmap font %s: %d malformed line(s) skipped", name.c_str(), m_skippedLines);
    if (m_pageFile.empty()) {
        log("bitmap font %s: no page picture named", name.c_str());
        return false;
    }
    return true;
}

}  // namespace tf
