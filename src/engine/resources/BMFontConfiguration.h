#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace tf {

// A bitmap font read from an AngelCode BMFont text file (".fnt"). Only page 0 is drawn; the
// game's fonts have one page. Malformed lines are skipped (one log line per file) and the rest
// of the file is used.
class BMFontConfiguration : public Ref {
  public:
    struct Glyph {
        // Pixels in the page picture, origin top-left.
        Rect rect;
        float xOffset = 0.f;
        float yOffset = 0.f;
        float xAdvance = 0.f;
    };

    // The font of that file, parsed once and kept; nullptr (one log line) when the file is
    // missing or names no page picture.
    static BMFontConfiguration* create(const std::string& fntFile);
    // Parses text already in memory; `name` is the file's name, whose folder the page file is
    // relative to. Auto-released, not cached; nullptr when no page picture is named.
    static BMFontConfiguration* createWithString(std::string_view data, const std::string& name);
    // Forgets the cached fonts (tests start from files they write themselves).
    static void purgeCache();

    const Glyph* getGlyph(uint32_t id) const;
    // Extra advance between two characters; 0 when the file lists none.
    float getKerning(uint32_t first, uint32_t second) const;
    size_t getGlyphCount() const { return m_glyphs.size(); }
    float getLineHeight() const { return m_lineHeight; }
    float getBase() const { return m_base; }
    // Page 0's picture, as a resource name (the .fnt's folder + the file named in it).
    const std::string& getPageFile() const { return m_pageFile; }
    // Lines that were skipped as malformed.
    int getSkippedLines() const { return m_skippedLines; }

  private:
    BMFontConfiguration() = default;
    bool parse(std::string_view data, const std::string& name);

    std::unordered_map<uint32_t, Glyph> m_glyphs;
    std::unordered_map<uint64_t, float> m_kerning;
    float m_lineHeight = 0.f;
    float m_base = 0.f;
    std::string m_pageFile;
    int m_skippedLines = 0;
};

}  // namespace tf
