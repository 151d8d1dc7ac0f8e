/*
 * Moves pictures between Canvas pixels and PNG or JPEG bytes, with a 32-bit RGBA SDL surface as
 * the halfway form. Encoding copies the canvas into a surface, lets SDL_image write it to a memory
 * buffer and trims the buffer; decoding goes the other way. A failed encoding gives an empty
 * vector, a failed decoding gives false.
 */
#include "pictures/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace assetgen {

namespace {

SDL_Surface* toSurface(const Canvas& canvas, bool onWhite) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, canvas.width(), canvas.height(), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < canvas.height(); ++y) {
        // Rows are stepped by pitch, because SDL may pad a row beyond width * 4 bytes.
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < canvas.width(); ++x) {
            Rgba p = canvas.at(x, y);
            if (onWhite) {
                const float a = p.a / 255.0f;
                // Black at alpha 128 gives 0 + 127 + 0.5 = 127.5, stored as 127.
                p = {uint8_t(p.r * a + 255 * (1 - a) + 0.5f),
                     uint8_t(p.g * a + 255 * (1 - a) + 0.5f),
                     uint8_t(p.b * a + 255 * (1 - a) + 0.5f), 255};
            }
            row[x * 4 + 0] = p.r;
            row[x * 4 + 1] = p.g;
            row[x * 4 + 2] = p.b;
            row[x * 4 + 3] = p.a;
        }
    }
    return s;
}

// A worst-case sized buffer: PNG of incompressible data is slightly larger than the raw pixels.
std::vector<uint8_t> save(SDL_Surface* surface, bool asJpg, int quality) {
    std::vector<uint8_t> buffer(size_t(surface->w) * surface->h * 5 + (1 << 16));
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    const int rc = asJpg ? IMG_SaveJPG_RW(surface, rw, 0, quality) : IMG_SavePNG_RW(surface, rw, 0);
    // The stream position is the encoded length, so it has to be read before the stream is closed.
    const Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    if (rc != 0 || size <= 0) {
        std::fprintf(stderr, "assetgen: cannot encode a picture: %s\n", IMG_GetError());
        return {};
    }
    buffer.resize(size_t(size));
    return buffer;
}

}  // namespace

std::vector<uint8_t> ImageCodec::png(const Canvas& canvas) {
    SDL_Surface* s = toSurface(canvas, false);
    if (!s) return {};
    std::vector<uint8_t> bytes = save(s, false, 0);
    SDL_FreeSurface(s);
    return bytes;
}

std::vector<uint8_t> ImageCodec::jpg(const Canvas& canvas, int quality) {
    SDL_Surface* s = toSurface(canvas, true);
    if (!s) return {};
    std::vector<uint8_t> bytes = save(s, true, quality);
    SDL_FreeSurface(s);
    return bytes;
}

std::vector<uint8_t> ImageCodec::encodeFor(const std::string& name, const Canvas& canvas,
                                           int quality) {
    // The comparison is case-sensitive: "a.JPG" becomes a PNG.
    const bool isJpg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
    return isJpg ? jpg(canvas, quality) : png(canvas);
}

bool ImageCodec::decode(const std::vector<uint8_t>& bytes, Canvas& out) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return false;
    // Files may hold palettes or three-byte pixels; the loop below needs four bytes in RGBA order.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out = Canvas(s->w, s->h);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            out.set(x, y, {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]});
        }
    }
    SDL_FreeSurface(s);
    return true;
}

}  // namespace assetgen
