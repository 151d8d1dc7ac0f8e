/*
 * Finds the two font files, opens them at the sizes asked for and turns text into coverage masks
 * through SDL_ttf. open must succeed first, because the other calls load from the paths it stores.
 * SDL_ttf must be initialised before the first font is loaded and stay so until the FontBook is
 * destroyed, which closes the fonts. Each face and size is opened once and then shared.
 */
#include "pictures/FontBook.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace assetgen {

namespace {

// fontconfig knows where the family is installed; the Debian folder is the fallback.
std::string locate(const char* pattern, const char* debianFile) {
    std::string found;
    const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1024];
        size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
        pclose(pipe);
        buffer[n] = '\0';
        found = buffer;
    }
    // fc-match answers with the closest font when the family is not installed, so the name has to
    // be checked as well as the file. An empty result means neither place has it.
    const bool isDejaVu = found.find("DejaVuSans") != std::string::npos;
    if (!isDejaVu || !std::filesystem::exists(found)) {
        found = std::string("/usr/share/fonts/truetype/dejavu/") + debianFile;
    }
    return std::filesystem::exists(found) ? found : std::string();
}

// Takes over the surface and frees it, and returns an empty mask for null, so a failed render can
// be passed straight in.
TextMask fromSurface(SDL_Surface* rendered) {
    TextMask mask;
    if (!rendered) return mask;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!s) return mask;
    mask.width = s->w;
    mask.height = s->h;
    mask.coverage.resize(size_t(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4. In RGBA32 the alpha is the
        // fourth byte on any byte order.
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) mask.coverage[size_t(y) * s->w + x] = row[x * 4 + 3];
    }
    SDL_FreeSurface(s);
    return mask;
}

}  // namespace

bool TextMask::ink(int& x0, int& y0, int& x1, int& y1) const {
    // The box starts inverted, so if no pixel counts x1 stays 0 and the result is false.
    x0 = width, y0 = height, x1 = 0, y1 = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Very faint edge pixels, below 8 of 255, do not widen the box.
            if (coverage[size_t(y) * width + x] < 8) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        }
    }
    return x1 > x0;
}

FontBook::~FontBook() {
    for (auto& entry : m_fonts) TTF_CloseFont(entry.second);
}

bool FontBook::open() {
    m_regular = locate("DejaVu Sans", "DejaVuSans.ttf");
    m_bold = locate("DejaVu Sans:bold", "DejaVuSans-Bold.ttf");
    if (m_regular.empty() || m_bold.empty()) {
        std::fprintf(stderr,
                     "assetgen: DejaVu Sans not found (Debian package fonts-dejavu-core)\n");
        return false;
    }
    return true;
}

TTF_Font* FontBook::font(bool bold, int pixelSize) {
    const auto key = std::make_pair(bold, pixelSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? m_bold : m_regular).c_str(), pixelSize);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so it is not tried again; callers check for it.
    m_fonts[key] = f;
    return f;
}

TextMask FontBook::render(const std::string& text, bool bold, int pixelSize) {
    TTF_Font* f = font(bold, pixelSize);
    if (!f || text.empty()) return {};
    TextMask mask =
        fromSurface(TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}));
    mask.ascent = TTF_FontAscent(f);
    return mask;
}

TextMask FontBook::glyph(uint16_t code, bool bold, int pixelSize) {
    TTF_Font* f = font(bold, pixelSize);
    if (!f) return {};
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics(f, code, &minx, &maxx, &miny, &maxy, &advance);
    TextMask mask;
    // A space has no ink to render, but its advance is still reported below.
    if (code != ' ')
        mask = fromSurface(TTF_RenderGlyph_Blended(f, code, SDL_Color{255, 255, 255, 255}));
    mask.ascent = TTF_FontAscent(f);
    mask.advance = advance;
    mask.minX = minx;
    return mask;
}

int FontBook::lineSkip(bool bold, int pixelSize) {
    TTF_Font* f = font(bold, pixelSize);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

int FontBook::ascent(bool bold, int pixelSize) {
    TTF_Font* f = font(bold, pixelSize);
    return f ? TTF_FontAscent(f) : pixelSize;
}

}  // namespace assetgen
