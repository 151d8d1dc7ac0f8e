// Bitmap-font files as they come: the parser skips what it cannot read and keeps the rest.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // Fonts come auto-released; the game's frame would drain the pool, so each input does.
    struct DrainPool {
        ~DrainPool() { tf::AutoreleasePool::getInstance().drain(); }
    } drain;
    tf::RefPtr<tf::BMFontConfiguration> font =
        tf::BMFontConfiguration::createWithString(text, "fonts/fuzz.fnt");
    if (!font) return 0;
    // Every glyph the file could name, and the kerning between neighbours.
    for (uint32_t id = 0; id < 512; ++id) {
        font->getGlyph(id);
        font->getKerning(id, id + 1);
    }
    return 0;
}
