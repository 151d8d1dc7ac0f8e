#include "engine/render/FramePixels.h"

#include <SDL.h>

#include "engine/render/Renderer.h"

namespace tf::test {

FramePixels::FramePixels(Renderer& renderer) : m_surface(renderer.readPixels()) {}

FramePixels::FramePixels(SDL_Surface* surface) {
    // Whatever the source format, read it back as RGBA32.
    if (surface) {
        m_surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
    }
}

FramePixels::~FramePixels() {
    if (m_surface) SDL_FreeSurface(m_surface);
}

int FramePixels::width() const {
    return m_surface ? m_surface->w : 0;
}

int FramePixels::height() const {
    return m_surface ? m_surface->h : 0;
}

Color4B FramePixels::at(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) {
        return Color4B::TRANSPARENT;
    }
    const auto* p = static_cast<const uint8_t*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace tf::test
