/*
 * Turns a renderer's output or an SDL surface into an Image whose pixels a test can look up.
 */
#include "engine/render/FramePixels.h"

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace tf::test {

FramePixels::FramePixels(Renderer& renderer) : m_image(renderer.readPixels()) {}

FramePixels::FramePixels(SDL_Surface* surface) {
    // Whatever the source format, read it back as RGBA32.
    SDL_Surface* rgba =
        surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!rgba) return;
    std::vector<uint8_t> bytes(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Rows are copied one by one because a surface's pitch may be larger than w * 4, while the
    // bytes given to Image are packed without gaps.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, bytes.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    m_image = Image(rgba->w, rgba->h, std::move(bytes));
    SDL_FreeSurface(rgba);
}

}  // namespace tf::test
