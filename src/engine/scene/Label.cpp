/*
 * Lays out text and turns it into textured quads for TrueType fonts, bitmap fonts and strips of
 * equal cells. Each create function fills in a new label and runs one init function, which finds
 * the font or picture and ends in updateContent; changing the text, box or alignment leads back
 * there. updateContent measures, breaks and places the lines and sets the content size. Quads for
 * bitmap fonts and strips are built at once, while TrueType text is just marked dirty, because its
 * texture needs the renderer that draw receives. TrueType fonts sit in a process-wide map and are
 * shared, so a label holds a plain pointer that it must not close.
 */
#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace tf {

namespace {

// Fonts stay open for the whole run: the game uses a handful of file and size pairs.
struct OpenFont {
    // Spelled out because declaring the deleted copy constructor takes away the implicit default
    // one.
    OpenFont() = default;
    // A copy would hold the same handle, and two destructors would close it.
    OpenFont(const OpenFont&) = delete;
    OpenFont& operator=(const OpenFont&) = delete;
    // At the end of the run; SDL_ttf is never shut down before, so closing is still safe.
    ~OpenFont() {
        // This body runs before the members are destroyed, so the font is closed while its bytes
        // still exist. The handle is null in entries that just record a failure.
        if (font && TTF_WasInit()) TTF_CloseFont(font);
    }

    // TTF reads the file lazily, so the bytes must stay; every size of one file shares them.
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    // Null when the file was missing or did not open; the entry is kept so that later lookups get
    // the same answer without another try.
    TTF_Font* font = nullptr;
};

// Keys are the full path, "@" and the rounded point size, or "missing:" and the requested name for
// a file that was not found. Entries are not removed during the run, so the handles given to
// labels stay valid.
std::map<std::string, std::unique_ptr<OpenFont>>& openFonts() {
    static std::map<std::string, std::unique_ptr<OpenFont>> fonts;
    return fonts;
}

// Starts SDL_ttf on first need. After a failure each later call tries again, but the log line
// comes once.
bool initTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    static bool logged = false;
    if (!logged) log("label: SDL_ttf does not start: %s", TTF_GetError());
    logged = true;
    return false;
}

// Rounds to whole points with a minimum of 1, so 23.5 gives 24 and 0.2 gives 1. Sizes that round
// alike share one open font.
int pointSize(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// DejaVu Sans among the system's fonts: the fonts folders of the XDG data directories.
const std::string& systemFontPath() {
    // The search runs once, on first use. An empty result is kept as well, so a font installed
    // during the run is not noticed.
    static const std::string path = [] {
        const char* env = std::getenv("XDG_DATA_DIRS");
        std::string dirs = env && *env ? env : "/usr/local/share:/usr/share";
        std::stringstream list(dirs);
        std::string dir;
        std::error_code ec;
        while (std::getline(list, dir, ':')) {
            // An empty entry, as in "/a::/b", would turn into the relative path "fonts" and search
            // the working directory.
            if (dir.empty()) continue;
            std::filesystem::path fonts = std::filesystem::path(dir) / "fonts";
            if (!std::filesystem::is_directory(fonts, ec)) continue;
            // The error_code forms keep an unreadable folder from throwing. An error ends the walk
            // of this directory, and the search goes on with the next one in the list.
            for (auto it = std::filesystem::recursive_directory_iterator(
                     fonts, std::filesystem::directory_options::skip_permission_denied, ec);
                 !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                if (it->path().filename() == "DejaVuSans.ttf") return it->path().string();
            }
        }
        return std::string();
    }();
    return path;
}

TTF_Font* openSystemFont(float size) {
    if (!initTtf()) return nullptr;
    const std::string& path = systemFontPath();
    if (path.empty()) {
        static bool logged = false;
        if (!logged) log("label: no system font (DejaVuSans.ttf) found; text is not drawn");
        logged = true;
        return nullptr;
    }
    std::string key = path + "@" + std::to_string(pointSize(size));
    auto& fonts = openFonts();
    auto it = fonts.find(key);
    // This can be null: a size that failed to open is remembered below, so its log line is not
    // repeated.
    if (it != fonts.end()) return it->second->font;
    auto entry = std::make_unique<OpenFont>();
    entry->font = TTF_OpenFont(path.c_str(), pointSize(size));
    if (!entry->font) log("label: system font %s does not open: %s", path.c_str(), TTF_GetError());
    TTF_Font* font = entry->font;
    fonts[key] = std::move(entry);
    return font;
}

// The bytes of a resource font file, read once for all the sizes the game letters in.
std::shared_ptr<const std::vector<unsigned char>> fontBytes(const std::string& fullPath) {
    static std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> files;
    auto& bytes = files[fullPath];
    // A file that yields no data is stored as an empty vector, not a null pointer, so it is not
    // read again for the next size.
    if (!bytes) {
        bytes = std::make_shared<const std::vector<unsigned char>>(
            FileUtils::getInstance()->getDataFromFile(fullPath));
    }
    // Each OpenFont takes its own reference, so the order in which this map and the font map are
    // destroyed at exit does not matter.
    return bytes;
}

// The font of a resource file; nullptr (one log line) when it is missing or not a font.
TTF_Font* openResourceFont(const std::string& fontFile, float size) {
    if (!initTtf()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(fontFile);
    auto& fonts = openFonts();
    if (full.empty()) {
        // Remembered, so a screen full of labels in a missing font logs it once.
        if (fonts.emplace("missing:" + fontFile, std::make_unique<OpenFont>()).second)
            log("label: font %s not found; using the system font", fontFile.c_str());
        return nullptr;
    }
    std::string key = full + "@" + std::to_string(pointSize(size));
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second->font;
    auto entry = std::make_unique<OpenFont>();
    entry->bytes = fontBytes(full);
    // Without data the handle stays null and takes the same path as a file that is not a font:
    // logged, then remembered.
    if (!entry->bytes->empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(entry->bytes->data(), int(entry->bytes->size()));
        // The 1 hands rw to SDL_ttf, which closes it with the font or when opening fails, so it
        // must not be freed here.
        entry->font = TTF_OpenFontRW(rw, 1, pointSize(size));
    }
    if (!entry->font)
        log("label: font %s is not readable; using the system font", fontFile.c_str());
    TTF_Font* font = entry->font;
    fonts[key] = std::move(entry);
    return font;
}

// Scales one colour channel by another, rounding to nearest; 255 leaves the other value unchanged.
// For 100 and 130, (13000 + 127) / 255 gives 51, where plain division would give 50.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

}  // namespace

// m_font is left open on purpose, as other labels may be using the same handle.
Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    // The box and alignment go in before initTrueType, whose closing layout pass reads them.
    label->m_dimensions = dimensions;
    label->m_hAlign = hAlign;
    label->m_vAlign = vAlign;
    label->initTrueType(text, fontFile, fontSize, false);
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                   TextVAlignment vAlign) {
    auto* label = new Label();
    label->m_dimensions = dimensions;
    label->m_hAlign = hAlign;
    label->m_vAlign = vAlign;
    label->initTrueType(text, fontName, fontSize, true);
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment hAlign, float maxLineWidth) {
    auto* label = new Label();
    label->m_hAlign = hAlign;
    label->m_dimensions.width = maxLineWidth;
    // The text must be set before initBitmapFont, which lays it out and takes no text of its own.
    label->m_text = text;
    label->initBitmapFont(fntFile);
    label->autorelease();
    return label;
}

Label* Label::createWithCharMap(const std::string& stripImage, int cellWidth, int cellHeight,
                                int startChar) {
    Texture2D* strip = TextureCache::getInstance()->addImage(stripImage);
    // A null strip still produces a label; it keeps and measures its text but gets no quads.
    if (!strip) log("label: character map %s does not load", stripImage.c_str());
    return createWithCharMap(strip, cellWidth, cellHeight, startChar);
}

Label* Label::createWithCharMap(Texture2D* strip, int cellWidth, int cellHeight, int startChar) {
    auto* label = new Label();
    label->initCharMap(strip, cellWidth, cellHeight, startChar);
    label->autorelease();
    return label;
}

bool Label::initTrueType(const std::string& text, const std::string& fontFile, float fontSize,
                         bool systemFont) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_kind = Kind::TrueType;
    m_fontSize = fontSize;
    m_text = text;
    if (!systemFont) m_font = openResourceFont(fontFile, fontSize);
    // Reached for system-font labels and also when the resource font gave null.
    if (!m_font) m_font = openSystemFont(fontSize);
    m_lineHeight = m_font ? static_cast<float>(TTF_FontLineSkip(m_font)) : 0.f;
    updateContent();
    return m_font != nullptr;
}

void Label::initBitmapFont(const std::string& fntFile) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_kind = Kind::BitmapFont;
    // When this is null, m_glyphTexture stays null too. buildGlyphQuads relies on that: it checks
    // the texture and then uses m_bmFont unchecked.
    m_bmFont = BMFontConfiguration::create(fntFile);
    if (m_bmFont) {
        m_lineHeight = m_bmFont->getLineHeight();
        m_glyphTexture = TextureCache::getInstance()->addImage(m_bmFont->getPageFile());
        if (!m_glyphTexture)
            log("label: page %s of bitmap font %s does not load", m_bmFont->getPageFile().c_str(),
                fntFile.c_str());
    }
    updateContent();
}

void Label::initCharMap(Texture2D* strip, int cellWidth, int cellHeight, int startChar) {
    Node::init();
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_kind = Kind::CharMap;
    m_glyphTexture = strip;
    // Clamping to 0 leaves a single value to test for before buildGlyphQuads divides by the cell
    // size.
    m_cellWidth = std::max(0, cellWidth);
    m_cellHeight = std::max(0, cellHeight);
    m_startChar = startChar;
    m_lineHeight = static_cast<float>(m_cellHeight);
    if (cellWidth <= 0 || cellHeight <= 0)
        log("label: character map cells of %d x %d cannot be drawn", cellWidth, cellHeight);
    updateContent();
}

bool Label::hasFont() const {
    switch (m_kind) {
        case Kind::TrueType:
            return m_font != nullptr;
        case Kind::BitmapFont:
            return m_bmFont && m_glyphTexture;
        case Kind::CharMap:
            return m_glyphTexture && m_cellWidth > 0 && m_cellHeight > 0;
    }
    return false;
}

// Counts characters, not bytes: decodeUtf8 moves pos past a whole character, so "aé", three bytes
// in UTF-8, counts as 2.
size_t Label::getStringLength() const {
    size_t count = 0;
    for (size_t pos = 0; pos < m_text.size(); ++count) LabelLayout::decodeUtf8(m_text, pos);
    return count;
}

void Label::setString(const std::string& text) {
    // Setting the same text every frame costs just this comparison, with no new layout or texture.
    if (text == m_text) return;
    m_text = text;
    updateContent();
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which means that side follows the text.
    Size dimensions(std::max(0.f, width), std::max(0.f, height));
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlign) {
    setAlignment(hAlign, m_vAlign);
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    if (hAlign == m_hAlign && vAlign == m_vAlign) return;
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    updateContent();
}

// Width of one run of text, called back by the layout. Its pen steps must match those in
// buildGlyphQuads, or lines would be wrapped and aligned by widths that differ from what is drawn.
float Label::measure(std::string_view text) const {
    switch (m_kind) {
        case Kind::TrueType: {
            if (!m_font || text.empty()) return 0.f;
            int w = 0, h = 0;
            // The copy supplies the terminating zero that SDL_ttf needs and a string_view does not
            // promise.
            if (TTF_SizeUTF8(m_font, std::string(text).c_str(), &w, &h) != 0) return 0.f;
            return static_cast<float>(w);
        }
        case Kind::BitmapFont: {
            if (!m_bmFont) return 0.f;
            float pen = 0.f;
            uint32_t previous = 0;
            for (size_t pos = 0; pos < text.size();) {
                uint32_t c = LabelLayout::decodeUtf8(text, pos);
                pen += m_bmFont->getKerning(previous, c);
                // Advances of 10 and 12 with a kerning of -1 between them give 21. A character
                // without a glyph adds no advance.
                if (const auto* glyph = m_bmFont->getGlyph(c)) pen += glyph->xAdvance;
                previous = c;
            }
            return pen;
        }
        case Kind::CharMap: {
            // Characters outside the strip count too, since they leave a blank cell: 5 characters
            // in cells 16 wide measure 80.
            size_t count = 0;
            for (size_t pos = 0; pos < text.size(); ++count) LabelLayout::decodeUtf8(text, pos);
            return static_cast<float>(count * m_cellWidth);
        }
    }
    return 0.f;
}

void Label::updateContent() {
    m_layout = LabelLayout::layout(m_text, m_dimensions, m_lineHeight, m_hAlign, m_vAlign,
                                   [this](std::string_view s) { return measure(s); });
    setContentSize(m_layout.size);
    if (m_kind == Kind::TrueType) {
        // Several changes between two draws therefore cost one rendering of the text.
        m_textureDirty = true;
    } else {
        buildGlyphQuads();
    }
}

void Label::buildGlyphQuads() {
    // Cleared before the early returns, so a label that cannot draw keeps no quads of its former
    // text.
    m_glyphs.clear();
    if (!m_glyphTexture) return;
    const float texW = static_cast<float>(m_glyphTexture->getPixelsWide());
    const float texH = static_cast<float>(m_glyphTexture->getPixelsHigh());
    if (texW <= 0.f || texH <= 0.f) return;
    // Whole cells only: a picture 100 pixels wide with 16-pixel cells has 6 columns. The zero
    // checks also cover bitmap fonts, which set no cell size.
    const int columns = m_cellWidth > 0 ? m_glyphTexture->getPixelsWide() / m_cellWidth : 0;
    const int rows = m_cellHeight > 0 ? m_glyphTexture->getPixelsHigh() / m_cellHeight : 0;
    bool missing = false;

    for (const LabelLayout::Line& line : m_layout.lines) {
        float pen = line.origin.x;
        // Label space has y pointing up and the line's origin at its bottom, while glyph offsets
        // count down from the line's top.
        const float top = line.origin.y + m_lineHeight;
        uint32_t previous = 0;
        for (size_t pos = 0; pos < line.text.size();) {
            uint32_t c = LabelLayout::decodeUtf8(line.text, pos);
            Rect pixels;
            Rect local;
            if (m_kind == Kind::BitmapFont) {
                pen += m_bmFont->getKerning(previous, c);
                previous = c;
                const auto* glyph = m_bmFont->getGlyph(c);
                if (!glyph) {
                    // Many fonts have no glyph for the space, so that one is not reported.
                    missing = missing || c != ' ';
                    continue;
                }
                pixels = glyph->rect;
                // With top at 40, a yOffset of 6 and a height of 20, the bottom edge lies at 14.
                local = Rect(pen + glyph->xOffset, top - glyph->yOffset - glyph->rect.size.height,
                             glyph->rect.size.width, glyph->rect.size.height);
                pen += glyph->xAdvance;
            } else {
                // Signed, so a character below the start gives a negative index instead of
                // wrapping to a huge one.
                long index = static_cast<long>(c) - m_startChar;
                local =
                    Rect(pen, top - float(m_cellHeight), float(m_cellWidth), float(m_cellHeight));
                // The pen moves before the range check, which is what leaves the blank cell for an
                // unknown character.
                pen += float(m_cellWidth);
                if (index < 0 || columns <= 0 || index >= long(columns) * rows) {
                    missing = true;
                    continue;
                }
                // With 10 columns of 16 x 24 cells, index 14 is column 4 of row 1, so its pixels
                // start at (64, 24).
                pixels = Rect(float(index % columns * m_cellWidth),
                              float(index / columns * m_cellHeight), float(m_cellWidth),
                              float(m_cellHeight));
            }
            // Glyphs without a picture, such as a space, have already moved the pen and need no
            // quad.
            if (pixels.size.width <= 0.f || pixels.size.height <= 0.f) continue;
            m_glyphs.push_back({local,
                                {pixels.getMinX() / texW, pixels.getMinY() / texH},
                                {pixels.getMaxX() / texW, pixels.getMaxY() / texH}});
        }
    }
    if (missing && !m_missingGlyphLogged) {
        log("label: \"%s\" has characters that the font or character map does not hold",
            m_text.c_str());
        m_missingGlyphLogged = true;
    }
}

void Label::renderTextTexture(Renderer& renderer) {
    // Both are reset before anything can fail, so a failure leaves no stale text and is not
    // retried every frame, but only after the next content change.
    m_textureDirty = false;
    m_textTexture = nullptr;
    if (!m_font) return;
    // Rounded up so that a fractional size does not cut off the last column or row.
    const int width = static_cast<int>(std::ceil(getContentSize().width));
    const int height = static_cast<int>(std::ceil(getContentSize().height));
    if (width <= 0 || height <= 0) return;
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!canvas) {
        log("label: no %d x %d surface for \"%s\": %s", width, height, m_text.c_str(),
            SDL_GetError());
        return;
    }
    // White text: the text colour and the node colour tint it when it is drawn.
    const SDL_Color white{255, 255, 255, 255};
    for (const LabelLayout::Line& line : m_layout.lines) {
        // SDL_ttf reports an error for text of zero width; a blank line has nothing to draw
        // anyway.
        if (line.text.empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(m_font, line.text.c_str(), white);
        if (!rendered) continue;
        // Copies colour and alpha as they are. Blending onto the transparent canvas would darken
        // soft edges: a half-covered white pixel would end up grey as well as half transparent.
        SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_NONE);
        // Surface rows count down from the top. With a content height of 60 and lines of 20, a
        // line whose origin is at y 40 starts at row 0, and one at y 0 starts at row 40.
        SDL_Rect where{
            static_cast<int>(std::lround(line.origin.x)),
            static_cast<int>(std::lround(getContentSize().height - line.origin.y - m_lineHeight)),
            rendered->w, rendered->h};
        SDL_BlitSurface(rendered, nullptr, canvas, &where);
        SDL_FreeSurface(rendered);
    }
    m_textTexture = Texture2D::createWithSurface(renderer, canvas, "label:" + m_text);
    SDL_FreeSurface(canvas);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color3B& tint = getDisplayedColor();
    const Color4B color{multiply(m_textColor.r, tint.r), multiply(m_textColor.g, tint.g),
                        multiply(m_textColor.b, tint.b),
                        multiply(m_textColor.a, getDisplayedOpacity())};
    if (m_kind == Kind::TrueType) {
        // A texture belongs to the renderer that made it, so drawing with another one needs a new
        // texture.
        if (m_textureDirty || (m_textTexture && m_textTexture->getRenderer() != &renderer))
            renderTextTexture(renderer);
        if (!m_textTexture) return;
        const float w = static_cast<float>(m_textTexture->getPixelsWide());
        const float h = static_cast<float>(m_textTexture->getPixelsHigh());
        // The texture hangs from the top edge, and the excess from rounding up falls below:
        // content 30.4 high has a texture of 31 and y0 of -0.6.
        const float y0 = getContentSize().height - h;
        // Bottom left, bottom right, top left, top right. v is 1 at the bottom because texture
        // rows run downwards while y points up.
        const Vertex corners[4] = {
            {transform.apply(Vec2{0.f, y0}), color, {0.f, 1.f}},
            {transform.apply(Vec2{w, y0}), color, {1.f, 1.f}},
            {transform.apply(Vec2{0.f, y0 + h}), color, {0.f, 0.f}},
            {transform.apply(Vec2{w, y0 + h}), color, {1.f, 0.f}},
        };
        renderer.drawQuad(m_textTexture, corners);
        return;
    }
    if (!m_glyphTexture || m_glyphs.empty()) return;
    // Members rather than locals, so the memory is reused from one frame to the next.
    m_vertices.clear();
    m_indices.clear();
    for (const GlyphQuad& g : m_glyphs) {
        const int base = static_cast<int>(m_vertices.size());
        const Rect& r = g.rect;
        m_vertices.push_back({transform.apply(Vec2{r.getMinX(), r.getMinY()}),
                              color,
                              {g.uvTopLeft.x, g.uvBottomRight.y}});
        m_vertices.push_back({transform.apply(Vec2{r.getMaxX(), r.getMinY()}),
                              color,
                              {g.uvBottomRight.x, g.uvBottomRight.y}});
        m_vertices.push_back({transform.apply(Vec2{r.getMinX(), r.getMaxY()}),
                              color,
                              {g.uvTopLeft.x, g.uvTopLeft.y}});
        m_vertices.push_back({transform.apply(Vec2{r.getMaxX(), r.getMaxY()}),
                              color,
                              {g.uvBottomRight.x, g.uvTopLeft.y}});
        // Two triangles sharing the diagonal from corner 1 to corner 2, both wound the same way.
        // The second glyph has base 4 and adds 4, 5, 6, 6, 5, 7.
        for (int i : {0, 1, 2, 2, 1, 3}) m_indices.push_back(base + i);
    }
    // Every glyph comes from the one picture, so the whole label goes out in a single call.
    renderer.drawTriangles(m_glyphTexture, m_vertices.data(), int(m_vertices.size()),
                           m_indices.data(), int(m_indices.size()));
}

}  // namespace tf
