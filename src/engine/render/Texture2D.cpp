#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace tf {

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& path) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        log("texture \"%s\": no renderer to upload it to", path.c_str());
        return nullptr;
    }
    return createWithSurface(*renderer, surface, path);
}

Texture2D* Texture2D::createWithSurface(Renderer& renderer, SDL_Surface* surface,
                                        const std::string& path) {
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer.getSDLRenderer(), surface);
    if (!texture) {
        log("texture \"%s\": cannot upload: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return adopt(renderer, texture, surface->w, surface->h, path);
}

Texture2D* Texture2D::adopt(Renderer& renderer, SDL_Texture* texture, int width, int height,
                            const std::string& path) {
    Texture2D* t = new Texture2D();
    t->m_texture = texture;
    t->m_width = width;
    t->m_height = height;
    t->m_path = path;
    t->m_renderer = &renderer;
    renderer.registerTexture(t);
    t->autorelease();
    return t;
}

Texture2D::~Texture2D() {
    if (m_renderer) {
        m_renderer->unregisterTexture(this);
        if (m_texture) SDL_DestroyTexture(m_texture);
    }
}

Texture2D* Texture2D::getGreyscaleTexture() {
    if (m_greyscale) return m_greyscale.get();
    if (m_greyscaleFailed || !m_renderer) return this;
    SDL_Surface* pixels = m_renderer->readTexturePixels(this);
    if (!pixels) {
        log("texture \"%s\": no grey copy, drawn in colour", m_path.c_str());
        m_greyscaleFailed = true;
        return this;
    }
    // RGBA32 is R, G, B, A in memory order whatever the byte order.
    for (int y = 0; y < pixels->h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(pixels->pixels) + y * pixels->pitch;
        for (int x = 0; x < pixels->w; ++x) {
            uint8_t* p = row + x * 4;
            float luminance = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            uint8_t grey = static_cast<uint8_t>(std::min(255.f, luminance + 0.5f));
            p[0] = p[1] = p[2] = grey;
        }
    }
    m_greyscale = createWithSurface(*m_renderer, pixels, m_path);
    SDL_FreeSurface(pixels);
    if (!m_greyscale) {
        m_greyscaleFailed = true;
        return this;
    }
    return m_greyscale.get();
}

}  // namespace tf
