/*
 * Turns SDL surfaces into autoreleased textures and answers whether a rectangle of a picture is
 * fully opaque. Each creation path ends in adopt, either with an SDL_Texture for a window renderer
 * or, by way of adoptSurface, with an ARGB8888 surface that a canvas renderer reads directly.
 * Opacity is recorded when the texture is made, as one flag for the whole picture, as a bit mask,
 * or as a note to read the kept pixels. isOpaque consults these in turn and caches its scans by
 * rectangle. A picture can also be prepared first without a renderer and turned into a texture
 * later, which hands its pixels or its mask over.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace tf {

namespace {

// A, B, G, R to A, R, G, B (and back) where the pixels of a 32-bit surface lie.
void swapRedAndBlue(SDL_Surface* surface) {
    // The green and alpha bytes stay put while the lowest and third bytes trade places, so
    // 0x80112233 becomes 0x80332211 and a second pass restores it.
    for (int y = 0; y < surface->h; ++y) {
        // The pitch counts bytes and may include padding, so the row is found with byte arithmetic
        // before the cast to 32-bit pixels.
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                    static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const uint32_t p = row[x];
            row[x] = (p & 0xff00ff00u) | (p & 0xffu) << 16 | (p >> 16 & 0xffu);
        }
    }
}

}  // namespace

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface, const std::string& path) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        log("texture \"%s\": no renderer to upload it to", path.c_str());
        return nullptr;
    }
    return createWithSurface(*renderer, surface, path);
}

// The caller still owns the surface afterwards on both paths: the canvas path keeps a converted
// copy, the other uploads the pixels. The result is autoreleased, so a caller that wants to keep
// it must retain it.
Texture2D* Texture2D::createWithSurface(Renderer& renderer, SDL_Surface* surface,
                                        const std::string& path) {
    if (!surface) return nullptr;
    if (renderer.usesCanvas()) {
        SDL_Surface* pixels = convertedForCanvas(surface);
        if (!pixels) {
            log("texture \"%s\": cannot convert: %s", path.c_str(), SDL_GetError());
            return nullptr;
        }
        Texture2D* made = adoptSurface(renderer, pixels, path);
        // The original surface is asked, not the copy: the copy is ARGB8888 and so has an alpha
        // mask even when the source format had none.
        made->seeOpacityInPixels(surface);
        return made;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer.getSDLRenderer(), surface);
    if (!texture) {
        log("texture \"%s\": cannot upload: %s", path.c_str(), SDL_GetError());
        return nullptr;
    }
    // SDL gives the new texture the surface's own blend mode, so alpha blending is set explicitly
    // here.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Texture2D* made = adopt(renderer, texture, surface->w, surface->h, path);
    made->learnOpacity(surface);
    return made;
}

SDL_Surface* Texture2D::convertedForCanvas(SDL_Surface* surface) {
    // The loop below reads raw bytes, so it takes only RGB24 surfaces whose pixels are reachable
    // without locking.
    if (surface->format->format != SDL_PIXELFORMAT_RGB24 || SDL_MUSTLOCK(surface) ||
        SDL_HasColorKey(surface))
        return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Decoded JPEGs: SDL's own conversion from three bytes a pixel is several times slower
    // than this, which a full-screen picture feels at start-up. A colour key (a PNG's
    // see-through colour) is left to SDL, which makes those pixels transparent.
    SDL_Surface* pixels =
        SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) return nullptr;
    for (int y = 0; y < surface->h; ++y) {
        const uint8_t* in =
            static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels->pixels) +
                                                    static_cast<size_t>(y) * pixels->pitch);
        // RGB24 is R, G, B in memory order, so the bytes 0x12, 0x34, 0x56 become 0xff123456 with
        // full alpha.
        for (int x = 0; x < surface->w; ++x, in += 3)
            out[x] = 0xff000000u | uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
    }
    return pixels;
}

Texture2D* Texture2D::createTakingSurface(SDL_Surface* surface, const std::string& path) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer) {
        log("texture \"%s\": no renderer to upload it to", path.c_str());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return createTakingSurface(*renderer, surface, path);
}

// On success in place, the surface or its view belongs to the texture and is freed by its
// destructor; otherwise the surface is copied and freed before returning.
Texture2D* Texture2D::createTakingSurface(Renderer& renderer, SDL_Surface* surface,
                                          const std::string& path) {
    if (!surface) return nullptr;
    const Uint32 format = surface->format->format;
    // Working in place needs a canvas renderer, pixels that need no locking and no colour key,
    // since keyed pixels only become transparent through a conversion.
    const bool inPlace = renderer.usesCanvas() && !SDL_HasColorKey(surface) &&
                         !SDL_MUSTLOCK(surface) &&
                         (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888);
    if (inPlace && format == SDL_PIXELFORMAT_ARGB8888) {
        Texture2D* made = adoptSurface(renderer, surface, path);
        made->seeOpacityInPixels(surface);
        return made;
    }
    // A, B, G, R to A, R, G, B: red and blue change places in every pixel of a view.
    SDL_Surface* view =
        inPlace ? SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                                     surface->pitch, SDL_PIXELFORMAT_ARGB8888)
                : nullptr;
    // Reached when the picture does not qualify or when the view could not be made. No bytes have
    // been swapped yet, so the surface still matches its format and can be converted normally.
    if (!view) {
        Texture2D* made = createWithSurface(renderer, surface, path);
        SDL_FreeSurface(surface);
        return made;
    }
    // From here on the surface's own format no longer describes its bytes; only the view's does.
    // The swap must therefore come after the last step that could fall back to converting the
    // surface.
    swapRedAndBlue(surface);
    Texture2D* made = adoptSurface(renderer, view, path);
    // The view does not own its pixels, so the surface that does has to live as long as the
    // texture.
    made->m_pixelOwner = surface;
    // Passing the swapped surface is fine here: only its alpha mask, alpha modulation and colour
    // key are read, and the swap leaves alpha in the same byte.
    made->seeOpacityInPixels(surface);
    return made;
}

// Both pointers may name one surface, which must be freed once. After a canvas texture has taken
// the pixels both are null and nothing is freed.
Texture2D::Prepared::~Prepared() {
    if (m_pixels && m_pixels != m_owner) SDL_FreeSurface(m_pixels);
    if (m_owner) SDL_FreeSurface(m_owner);
}

// The result is never a null pointer; failure shows as ready() being false. No renderer is
// touched, which lets this run away from the main thread.
std::shared_ptr<Texture2D::Prepared> Texture2D::prepare(SDL_Surface* surface) {
    auto prepared = std::make_shared<Prepared>();
    if (!surface) return prepared;
    const Uint32 format = surface->format->format;
    const bool plain = !SDL_HasColorKey(surface) && !SDL_MUSTLOCK(surface);
    if (plain && format == SDL_PIXELFORMAT_ARGB8888) {
        prepared->m_pixels = prepared->m_owner = surface;
    } else if (plain && format == SDL_PIXELFORMAT_ABGR8888) {
        // Red and blue change places where the pixels lie: a large picture is never held twice.
        prepared->m_owner = surface;
        prepared->m_pixels = SDL_CreateRGBSurfaceWithFormatFrom(
            surface->pixels, surface->w, surface->h, 32, surface->pitch, SDL_PIXELFORMAT_ARGB8888);
        // The owner is already set, so the destructor of the unready result frees the surface.
        if (!prepared->m_pixels) return prepared;
        swapRedAndBlue(surface);
    } else {
        prepared->m_pixels = prepared->m_owner = convertedForCanvas(surface);
        // A picture without alpha is opaque through and through.
        if (prepared->m_pixels && surface->format->Amask == 0 && !SDL_HasColorKey(surface))
            prepared->m_allOpaque = true;
        // The converted copy is independent, so the source can go now, but only after its alpha
        // mask and colour key were read above.
        SDL_FreeSurface(surface);
        if (!prepared->m_pixels || prepared->m_allOpaque) return prepared;
    }
    findOpacity(prepared->m_pixels, prepared->m_allOpaque, prepared->m_maskWords, prepared->m_mask);
    return prepared;
}

// For a canvas renderer this empties `prepared`, and a second call would find it not ready. For a
// window renderer the pixels are uploaded and the surfaces stay with `prepared`, which frees them.
Texture2D* Texture2D::createPrepared(Prepared& prepared, const std::string& path) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !prepared.ready()) {
        log("texture \"%s\": %s", path.c_str(),
            renderer ? "the picture could not be converted" : "no renderer to upload it to");
        return nullptr;
    }
    Texture2D* made = nullptr;
    if (renderer->usesCanvas()) {
        made = adoptSurface(*renderer, prepared.m_pixels, path);
        if (prepared.m_owner != prepared.m_pixels) made->m_pixelOwner = prepared.m_owner;
        // Ownership has moved to the texture; without clearing these, the destructor of Prepared
        // would free the surfaces a second time.
        prepared.m_pixels = prepared.m_owner = nullptr;
        // The pixels answer which of them are opaque; the mask made beside them is dropped.
        made->m_allOpaque = prepared.m_allOpaque;
        // A mask width of zero without the opaque flag means findOpacity could not tell, and the
        // texture then keeps answering "not opaque".
        made->m_opacityInPixels = !prepared.m_allOpaque && prepared.m_maskWords > 0;
        return made;
    } else {
        SDL_Texture* texture =
            SDL_CreateTextureFromSurface(renderer->getSDLRenderer(), prepared.m_pixels);
        if (!texture) {
            log("texture \"%s\": cannot upload: %s", path.c_str(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        made = adopt(*renderer, texture, prepared.m_pixels->w, prepared.m_pixels->h, path);
    }
    made->m_allOpaque = prepared.m_allOpaque;
    made->m_maskWords = prepared.m_maskWords;
    made->m_opaqueMask = std::move(prepared.m_mask);
    return made;
}

void Texture2D::learnOpacity(SDL_Surface* surface) {
    findOpacity(surface, m_allOpaque, m_maskWords, m_opaqueMask);
}

void Texture2D::seeOpacityInPixels(SDL_Surface* source) {
    Uint8 alphaMod = 255;
    SDL_GetSurfaceAlphaMod(source, &alphaMod);
    if (alphaMod != 255) return;  // unknown stays "not opaque": drawn with blending as ever
    // A picture without alpha is opaque through and through; a colour key became transparent
    // pixels in the texture's own, which are read like any alpha.
    m_allOpaque = source->format->Amask == 0 && !SDL_HasColorKey(source);
    m_opacityInPixels = !m_allOpaque;
}

// The outputs are left untouched when the answer is unknown, so callers pass fields that start as
// false, zero and empty.
void Texture2D::findOpacity(SDL_Surface* surface, bool& allOpaque, int& maskWords,
                            std::vector<uint64_t>& mask) {
    Uint8 alphaMod = 255;
    SDL_GetSurfaceAlphaMod(surface, &alphaMod);
    if (alphaMod != 255) return;
    if (surface->format->Amask == 0 && !SDL_HasColorKey(surface)) {
        allOpaque = true;
        return;
    }
    // Four-byte pixels are read as they are; anything else is looked at in a converted copy.
    const bool direct = surface->format->BytesPerPixel == 4 && !SDL_HasColorKey(surface);
    SDL_Surface* pixels =
        direct ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!pixels) return;  // unknown stays "not opaque": drawn with blending as ever
    const uint32_t alpha = pixels->format->Amask;
    if (SDL_MUSTLOCK(pixels)) SDL_LockSurface(pixels);
    const int w = pixels->w, h = pixels->h;
    // Rounds up to whole 64-bit words: a width of 64 needs one word, a width of 100 needs (100 +
    // 63) / 64 = 2.
    maskWords = (w + 63) / 64;
    mask.assign(static_cast<size_t>(maskWords) * h, 0);
    bool all = true;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(pixels->pixels) + static_cast<size_t>(y) * pixels->pitch);
        uint64_t* bits = mask.data() + static_cast<size_t>(y) * maskWords;
        for (int x = 0; x < w; ++x) {
            // All alpha bits must be set; a nearly opaque pixel counts as not opaque. Using the
            // surface's own mask makes this work for any four-byte layout.
            if ((row[x] & alpha) == alpha) {
                // Pixel x = 70 is bit 6 of word 1.
                bits[x >> 6] |= uint64_t(1) << (x & 63);
            } else {
                all = false;
            }
        }
    }
    if (SDL_MUSTLOCK(pixels)) SDL_UnlockSurface(pixels);
    if (pixels != surface) SDL_FreeSurface(pixels);
    if (all) {
        allOpaque = true;
        mask.clear();
        mask.shrink_to_fit();
        maskWords = 0;
    }
}

// Cheap answers come first: bad or empty rectangles, then the whole-picture flag, then unknown
// opacity. Only what is left is scanned and remembered. Being const does not make it free of
// writes, as it fills the mutable cache, so calls for one texture need to stay on one thread.
bool Texture2D::isOpaque(int x0, int y0, int x1, int y1) const {
    if (x0 < 0 || y0 < 0 || x1 > m_width || y1 > m_height || x0 >= x1 || y0 >= y1) return false;
    if (m_allOpaque) return true;
    if (m_opaqueMask.empty() && !m_opacityInPixels) return false;
    // The cache key has 16 bits per coordinate, so larger pictures are scanned each time; packed,
    // their coordinates would overlap and different rectangles could share a key.
    if (m_width > 0xffff || m_height > 0xffff) return scanOpaque(x0, y0, x1, y1);
    // The rectangle (0, 0, 64, 32) packs to 0x0020004000000000.
    const uint64_t key =
        uint64_t(x0) | uint64_t(y0) << 16 | uint64_t(x1) << 32 | uint64_t(y1) << 48;
    auto known = m_opaqueRegions.find(key);
    if (known != m_opaqueRegions.end()) return known->second;
    const bool opaque = scanOpaque(x0, y0, x1, y1);
    // Entries are never dropped here, so an answer holds only as long as the picture's pixels stay
    // unchanged.
    m_opaqueRegions.emplace(key, opaque);
    return opaque;
}

// Expects a rectangle already checked by isOpaque: not empty and inside the picture. Whole words
// are compared at once, with the outer ones masked. For x from 10 up to 70, words 0 and 1 are
// read: the first mask keeps bits 10 to 63, the last keeps bits 0 to 5.
bool Texture2D::scanOpaque(int x0, int y0, int x1, int y1) const {
    if (m_opacityInPixels) return scanOpaquePixels(x0, y0, x1, y1);
    const int firstWord = x0 >> 6, lastWord = (x1 - 1) >> 6;
    const uint64_t all = ~uint64_t(0);
    const uint64_t firstMask = all << (x0 & 63);
    const uint64_t lastMask = all >> (63 - ((x1 - 1) & 63));
    for (int y = y0; y < y1; ++y) {
        const uint64_t* bits = m_opaqueMask.data() + static_cast<size_t>(y) * m_maskWords;
        for (int word = firstWord; word <= lastWord; ++word) {
            // When the rectangle fits in one word both masks apply, so x from 10 up to 20 tests
            // just bits 10 to 19.
            uint64_t want = all;
            if (word == firstWord) want &= firstMask;
            if (word == lastWord) want &= lastMask;
            if ((bits[word] & want) != want) return false;
        }
    }
    return true;
}

// Stops at the first pixel that is not fully opaque, so a full walk over the rectangle happens
// only when the answer is true or the last pixel decides it.
bool Texture2D::scanOpaquePixels(int x0, int y0, int x1, int y1) const {
    const uint32_t alpha = m_surface->format->Amask;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(m_surface->pixels) +
                                              static_cast<size_t>(y) * m_surface->pitch);
        for (int x = x0; x < x1; ++x) {
            if ((row[x] & alpha) != alpha) return false;
        }
    }
    return true;
}

Texture2D* Texture2D::adopt(Renderer& renderer, SDL_Texture* texture, int width, int height,
                            const std::string& path) {
    Texture2D* t = new Texture2D();
    t->m_texture = texture;
    t->m_width = width;
    t->m_height = height;
    t->m_path = path;
    t->m_renderer = &renderer;
    // Registration lets the renderer reach the texture; the destructor undoes it while m_renderer
    // is still set.
    renderer.registerTexture(t);
    t->autorelease();
    return t;
}

Texture2D* Texture2D::adoptSurface(Renderer& renderer, SDL_Surface* surface,
                                   const std::string& path) {
    Texture2D* t = adopt(renderer, nullptr, surface->w, surface->h, path);
    t->m_surface = surface;
    return t;
}

Texture2D::~Texture2D() {
    // A null m_renderer means the renderer has gone, so there is nothing to unregister from and no
    // SDL texture to destroy.
    if (m_renderer) {
        m_renderer->unregisterTexture(this);
        if (m_texture) SDL_DestroyTexture(m_texture);
    }
    // The surface that may be a view goes first, and the owner of the pixels after it.
    if (m_surface) SDL_FreeSurface(m_surface);
    if (m_pixelOwner) SDL_FreeSurface(m_pixelOwner);
}

// The failure flag makes a failed attempt final: later calls return this texture at once, without
// another read-back or log line.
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
            // Adding 0.5 before the cast rounds to the nearest value: pure green gives 149.685 +
            // 0.5, stored as 150. The cap keeps white, at about 255.5, within a byte. The fourth
            // byte, alpha, is not written.
            float luminance = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            uint8_t grey = static_cast<uint8_t>(std::min(255.f, luminance + 0.5f));
            p[0] = p[1] = p[2] = grey;
        }
    }
    // The new texture is autoreleased, and holding it in m_greyscale keeps it alive with this one.
    // It does not take over the read-back surface, which is freed next whether or not this worked.
    m_greyscale = createWithSurface(*m_renderer, pixels, m_path);
    SDL_FreeSurface(pixels);
    if (!m_greyscale) {
        m_greyscaleFailed = true;
        return this;
    }
    return m_greyscale.get();
}

}  // namespace tf
