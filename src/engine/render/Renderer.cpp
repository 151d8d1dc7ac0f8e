/*
 * Queues triangles given in design units, merges them into fewer draw calls and draws them through
 * an SDL renderer for a window or a SoftwareCanvas for an offscreen surface. drawTriangles()
 * scales vertices to output pixels and appends a Command; flush() drops what later opaque quads
 * hide, joins neighbours alike in state and passes them through submit() to drawBatch(). Queued
 * commands record neither target nor scale, so code that changes either, or reads pixels, flushes
 * first; beginFrame() discards the queue instead. Layers are output-sized textures on a stack,
 * reused through a pool.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace tf {

namespace {

// Any mode other than Additive falls back to ordinary alpha blending.
SDL_BlendMode toSDL(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

Renderer::Renderer() = default;

// Returns null when the output surface could not be made, so a caller never gets an offscreen
// renderer without a frame to draw into.
std::unique_ptr<Renderer> Renderer::createOffscreen(int widthPixels, int heightPixels) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    if (!renderer->initOffscreen(widthPixels, heightPixels)) return nullptr;
    return renderer;
}

bool Renderer::initOffscreen(int widthPixels, int heightPixels) {
    // Drawn on the CPU by our own rasteriser: SDL's software renderer blends several times
    // slower, which headless runs (every test, the soak bot) pay for on every frame.
    m_canvas = std::make_unique<SoftwareCanvas>();
    // m_canvas has to exist by now: resizeOutput() allocates the output surface only when it finds
    // a canvas. A failed allocation shows as a surface that is still null.
    resizeOutput(widthPixels, heightPixels);
    return m_outputSurface != nullptr;
}

// Tries an accelerated renderer first and a software one second, both with target textures. Null
// means that neither could be made; the reasons are logged.
std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    // Layers need target textures, so only renderers that offer them will do.
    SDL_Renderer* sdl =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl) {
        log("renderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!sdl) {
        log("renderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Renderer> renderer(new Renderer());
    // Both pointers are set before resizeOutput(), which asks SDL for the real pixel size through
    // them. m_window also makes endFrame() present the frame.
    renderer->m_sdlRenderer = sdl;
    renderer->m_window = window;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    renderer->resizeOutput(w, h);
    return renderer;
}

// Order matters here. The caches and the renderer's own references go first, then the textures
// still alive are emptied, and the SDL renderer goes last because destroying it frees its
// textures.
Renderer::~Renderer() {
    // Cached pictures made by this renderer die with it.
    if (TextureCache::hasInstance()) TextureCache::getInstance()->removeTexturesOf(this);
    if (SpriteFrameCache::hasInstance())
        SpriteFrameCache::getInstance()->removeSpriteFramesOf(this);
    if (AnimationCache::hasInstance()) AnimationCache::getInstance()->removeAnimationsOf(this);
    m_layerStack.clear();
    m_layerPool.clear();
    m_white = nullptr;
    // SDL frees every texture with the renderer; whoever still holds one keeps an empty shell.
    for (Texture2D* texture : m_liveTextures) {
        // Clearing the pointers turns the texture into one that no longer refers to this renderer
        // or to freed memory, so its holder may outlive the renderer.
        texture->m_texture = nullptr;
        if (texture->m_surface) SDL_FreeSurface(texture->m_surface);
        if (texture->m_pixelOwner) SDL_FreeSurface(texture->m_pixelOwner);
        texture->m_surface = nullptr;
        texture->m_pixelOwner = nullptr;
        texture->m_renderer = nullptr;
    }
    if (m_sdlRenderer) SDL_DestroyRenderer(m_sdlRenderer);
    if (m_outputSurface) SDL_FreeSurface(m_outputSurface);
    if (m_composeSurface) SDL_FreeSurface(m_composeSurface);
}

// Queued vertices were scaled for the old design size, so they are drawn before it changes. The
// output keeps its size; resizeOutput() is called for the new scale factors.
void Renderer::setDesignSize(const Size& design) {
    flush();
    m_designSize = design;
    resizeOutput(m_outputWidth, m_outputHeight);
}

int Renderer::getOutputWidth() const {
    return m_outputWidth;
}

int Renderer::getOutputHeight() const {
    return m_outputHeight;
}

// Sets the output size and everything derived from it: the frame surface, the layer pool, the mask
// buffers, the white texture and the design-to-pixel scale. Sizes below 1 are raised to 1. With a
// window the arguments are replaced by what SDL reports.
void Renderer::resizeOutput(int widthPixels, int heightPixels) {
    flush();
    widthPixels = std::max(widthPixels, 1);
    heightPixels = std::max(heightPixels, 1);
    if (m_window) {
        // A window's renderer draws at the window's own pixel size.
        SDL_GetRendererOutputSize(m_sdlRenderer, &widthPixels, &heightPixels);
    } else if (m_canvas && (!m_outputSurface || widthPixels != m_outputWidth ||
                            heightPixels != m_outputHeight)) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, widthPixels, heightPixels, 32,
                                                            SDL_PIXELFORMAT_ARGB8888);
        // Returning here leaves the old surface, size and scale together as they were, so a failed
        // resize keeps a consistent renderer. The old surface is freed only once the new one
        // exists.
        if (!frame) {
            log("renderer: no %dx%d frame: %s", widthPixels, heightPixels, SDL_GetError());
            return;
        }
        if (m_outputSurface) SDL_FreeSurface(m_outputSurface);
        m_outputSurface = frame;
    }
    const bool resized = widthPixels != m_outputWidth || heightPixels != m_outputHeight;
    if (resized) {
        // Layers are output-sized.
        m_layerPool.clear();
        if (m_composeTexture) SDL_DestroyTexture(m_composeTexture);
        m_composeTexture = nullptr;
        if (m_composeSurface) SDL_FreeSurface(m_composeSurface);
        m_composeSurface = nullptr;
    }
    m_outputWidth = widthPixels;
    m_outputHeight = heightPixels;
    if (!m_canvas && (resized || !m_white)) makeWhiteTexture();
    // Output pixels per design unit, separately for each axis: a 640 × 960 output over a 320 × 480
    // design gives 2 and 2. The lower bound of 1 avoids dividing by zero before a design size is
    // set.
    m_scaleX = m_outputWidth / std::max(m_designSize.width, 1.f);
    m_scaleY = m_outputHeight / std::max(m_designSize.height, 1.f);
    // The canvas may still point at the surface freed above, so the target is set again. With a
    // layer open the drawing target stays that layer, and endLayer() selects the new output later.
    if (m_layerStack.empty()) setTarget(nullptr);
}

void Renderer::makeWhiteTexture() {
    // Output-sized, so that texture coordinates following the positions span whole texels even
    // for the smallest shapes: SDL's software renderer turns axis-aligned quads into copies, and
    // a copy from less than one texel draws with the wrong blending.
    m_white = nullptr;
    // Without an SDL renderer there is nothing to work around, and m_white stays null.
    // drawTriangles() checks for that before using it.
    if (!m_sdlRenderer) return;
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, m_outputWidth, m_outputHeight, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) return;
    SDL_FillRect(pixels, nullptr, 0xffffffffu);
    m_white = Texture2D::createWithSurface(*this, pixels, "");
    SDL_FreeSurface(pixels);
}

// Makes a texture of the current output size that can be drawn into: a plain surface for the
// canvas, a target texture for SDL. Returns null on failure, which beginLayer() passes on as
// false.
Texture2D* Renderer::makeLayerTexture() {
    if (m_canvas) {
        SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, m_outputWidth, m_outputHeight, 32,
                                                             SDL_PIXELFORMAT_ARGB8888);
        if (!pixels) {
            log("renderer: no %dx%d layer: %s", m_outputWidth, m_outputHeight, SDL_GetError());
            return nullptr;
        }
        return Texture2D::adoptSurface(*this, pixels, "");
    }
    SDL_Texture* target = makeTargetTexture(m_outputWidth, m_outputHeight);
    if (!target) return nullptr;
    return Texture2D::adopt(*this, target, m_outputWidth, m_outputHeight, "");
}

// Returns a raw SDL texture that the caller must wrap or destroy: makeLayerTexture() hands it to
// Texture2D::adopt(), readTexturePixels() destroys its scratch copy itself.
SDL_Texture* Renderer::makeTargetTexture(int widthPixels, int heightPixels) {
    SDL_Texture* texture = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, widthPixels, heightPixels);
    if (!texture) {
        log("renderer: no %dx%d target texture: %s", widthPixels, heightPixels, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// Null stands for the output itself, the same meaning that setTarget() gives it, so the result can
// be passed straight on.
Texture2D* Renderer::currentLayer() const {
    return m_layerStack.empty() ? nullptr : m_layerStack.back().texture.get();
}

// Switches drawing at once, without looking at the queue. Callers flush beforehand, or commands
// meant for the old target would land in the new one.
void Renderer::setTarget(Texture2D* layer) {
    if (m_canvas) {
        m_canvas->setTarget(layer ? layer->m_surface : m_outputSurface);
    } else {
        SDL_SetRenderTarget(m_sdlRenderer, layer ? layer->m_texture : nullptr);
    }
    // The clip stack is shared by the output and the layers, so its top rectangle is put in force
    // again on the new target.
    applyClip();
}

void Renderer::applyClip() {
    setDeviceClip(m_clipStack.empty() ? nullptr : &m_clipStack.back());
}

// Sets the clip on the device without touching m_clipStack. flush() uses this to switch between
// the clips recorded with the commands, then returns to the stack's top through applyClip().
void Renderer::setDeviceClip(const ClipRect* clip) {
    if (m_canvas) {
        if (!clip) {
            m_canvas->setClip(nullptr);
        } else {
            const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
            m_canvas->setClip(&r);
        }
        return;
    }
    if (!clip) {
        SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
        return;
    }
    if (clip->w <= 0 || clip->h <= 0) {
        // SDL reads an empty rectangle as "no clipping"; a one-pixel rectangle outside the
        // output clips everything away instead.
        SDL_Rect nothing{-2, -2, 1, 1};
        SDL_RenderSetClipRect(m_sdlRenderer, &nothing);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(m_sdlRenderer, &r);
}

void Renderer::clearTarget(const Color4B& color) {
    if (m_canvas) {
        // The clip is lifted for the clear so that the whole target is filled, and applyClip()
        // puts it back afterwards.
        m_canvas->setClip(nullptr);
        m_canvas->clear(SDL_Color{color.r, color.g, color.b, color.a});
        applyClip();
        return;
    }
    // SDL clears the whole target whatever the clip.
    SDL_SetRenderDrawColor(m_sdlRenderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(m_sdlRenderer);
}

// Starts from a clean state: commands not yet flushed are discarded, and clips or layers left open
// by the previous frame are closed without being drawn.
void Renderer::beginFrame(const Color4B& clearColor) {
    m_drawCalls = 0;
    m_vertices.clear();
    m_indices.clear();
    m_commands.clear();
    m_commandClips.clear();
    m_clipStack.clear();
    m_clipIndex = kClipUnknown;
    m_layerStack.clear();
    setTarget(nullptr);
    // The clear is only noted. flush() carries it out before the first commands, or skips it when
    // opaque quads cover the whole output anyway.
    m_clearPending = true;
    m_clearColor = clearColor;
}

// Shared edges count as contained, so a rectangle contains itself. This is the quick test that
// covered() tries before cutting anything up.
bool Renderer::ClipRect::contains(const ClipRect& other) const {
    return other.x >= x && other.y >= y && other.x + other.w <= x + w && other.y + other.h <= y + h;
}

// Rectangles that do not meet give a zero width or height, never a negative one: x from 0 to 10
// against x from 20 to 25 gives x0 = 20, x1 = 10 and width 0.
Renderer::ClipRect Renderer::intersect(const ClipRect& a, const ClipRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {

// Texture coordinate bounds as whole pixels: exact when they sit on pixel edges (as a sprite
// frame's do), else widened to every pixel they touch.
int lowPixel(float coordinate, int size) {
    // With a size of 64, 0.5 gives exactly 32 here and in highPixel(), while 0.33 gives 21.12: 21
    // as the low bound and 22 as the high one. The tolerance absorbs float error in coordinates
    // computed as pixel / size.
    const float pixels = coordinate * static_cast<float>(size);
    const float nearest = std::round(pixels);
    return static_cast<int>(std::fabs(pixels - nearest) < 1e-3f ? nearest : std::floor(pixels));
}

int highPixel(float coordinate, int size) {
    const float pixels = coordinate * static_cast<float>(size);
    const float nearest = std::round(pixels);
    return static_cast<int>(std::fabs(pixels - nearest) < 1e-3f ? nearest : std::ceil(pixels));
}

// Opaque quads that flush() remembers while it looks down the frame; more are rare.
constexpr size_t kMostCovering = 32;
// Uncovered pieces a coverage test follows before it settles for "not covered".
constexpr size_t kMostPieces = 64;

}  // namespace

// Tells whether four corners and six indices fill an upright rectangle completely, and returns it
// in `rect`. The positions must already be whole pixels, as drawTriangles() makes them, because
// they are compared exactly and cast to int. False for anything doubtful, which merely costs the
// overdraw saving.
bool Renderer::uprightRect(const SDL_Vertex* corners, const int* indices, ClipRect& rect) const {
    float xs[2] = {corners[0].position.x, corners[0].position.x};
    float ys[2] = {corners[0].position.y, corners[0].position.y};
    for (int i = 1; i < 4; ++i) {
        xs[0] = std::min(xs[0], corners[i].position.x);
        xs[1] = std::max(xs[1], corners[i].position.x);
        ys[0] = std::min(ys[0], corners[i].position.y);
        ys[1] = std::max(ys[1], corners[i].position.y);
    }
    // A quad without width or height covers no pixels, and its corners could not be told apart
    // below.
    if (xs[0] == xs[1] || ys[0] == ys[1]) return false;
    // Each corner of the rectangle exactly once.
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i].position.x, y = corners[i].position.y;
        if ((x != xs[0] && x != xs[1]) || (y != ys[0] && y != ys[1])) return false;
        // One bit per corner: left-top 1, right-top 2, left-bottom 4, right-bottom 8. A total of
        // 0xf means that all four occur; a repeated corner leaves a bit unset.
        seen |= 1 << ((x == xs[1] ? 1 : 0) + (y == ys[1] ? 2 : 0));
    }
    if (seen != 0xf) return false;
    // Two triangles of three corners each that share two opposite corners: the diagonal.
    int first = 0, second = 0;
    for (int i = 0; i < 3; ++i) {
        if (indices[i] < 0 || indices[i] > 3 || indices[i + 3] < 0 || indices[i + 3] > 3)
            return false;
        // For drawQuad()'s indices 0, 1, 2 and 2, 1, 3 the masks are 0b0111 and 0b1110. They share
        // 0b0110, corners 1 and 2, which is the diagonal.
        first |= 1 << indices[i];
        second |= 1 << indices[i + 3];
    }
    // Fewer than three bits means a triangle that uses a corner twice and so has no area.
    if (__builtin_popcount(first) != 3 || __builtin_popcount(second) != 3) return false;
    const int shared = first & second;
    if (__builtin_popcount(shared) != 2) return false;
    // The lowest and highest set bit are the two shared corners. If they agree in x or y they form
    // a side, not a diagonal, and the triangles overlap while part of the rectangle stays empty.
    const int a = __builtin_ctz(shared), b = 31 - __builtin_clz(shared);
    if (corners[a].position.x == corners[b].position.x ||
        corners[a].position.y == corners[b].position.y)
        return false;
    rect = {static_cast<int>(xs[0]), static_cast<int>(ys[0]), static_cast<int>(xs[1] - xs[0]),
            static_cast<int>(ys[1] - ys[0])};
    return true;
}

// Takes the bounding box of the four texture coordinates, widened to whole pixels, and asks the
// texture whether that area is opaque. Mirrored or rotated coordinates therefore give the same
// answer as plain ones.
bool Renderer::opaqueSource(Texture2D* texture, const SDL_Vertex* corners) const {
    float u0 = corners[0].tex_coord.x, u1 = u0, v0 = corners[0].tex_coord.y, v1 = v0;
    for (int i = 1; i < 4; ++i) {
        u0 = std::min(u0, corners[i].tex_coord.x);
        u1 = std::max(u1, corners[i].tex_coord.x);
        v0 = std::min(v0, corners[i].tex_coord.y);
        v1 = std::max(v1, corners[i].tex_coord.y);
    }
    const int w = texture->m_width, h = texture->m_height;
    return texture->isOpaque(lowPixel(u0, w), lowPixel(v0, h), highPixel(u1, w), highPixel(v1, h));
}

// Converts one set of triangles to output pixels and queues it; nothing is drawn before flush().
// Vertices are in design units with y up. The call is ignored when it has no vertices or indices,
// when its texture is unusable or when it cannot change a pixel.
void Renderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount, BlendMode blend) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    // A Coverage layer records just where shapes are: texture, colour and alpha are replaced by
    // solid white, so the layer's alpha can serve as a mask.
    bool coverage = !m_layerStack.empty() && m_layerStack.back().mode == LayerMode::Coverage;
    if (coverage) {
        texture = nullptr;
        blend = BlendMode::Normal;
    }
    // A texture whose renderer is gone draws nothing rather than something wrong.
    if (texture && !texture->isUsable()) return;
    // SDL's software renderer draws untextured rectangles with normal blending whatever the
    // blend mode asks; a white texture takes the textured path, which adds as it should.
    const bool whiteStandIn = !m_canvas && !texture && blend == BlendMode::Additive && m_white;
    if (whiteStandIn) texture = m_white.get();
    // Vertices are written straight into the shared array. If the command turns out to be
    // invisible, the array is cut back to `base` below.
    const int base = static_cast<int>(m_vertices.size());
    const float outH = static_cast<float>(m_outputHeight);
    m_vertices.resize(base + vertexCount);
    SDL_Vertex* out = m_vertices.data() + base;
    float minX = 0.f, maxX = 0.f, minY = 0.f, maxY = 0.f;
    uint8_t minAlpha = 255, maxAlpha = 0;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        // Whole pixels: SDL draws a quad that lands on fractional edges one pixel short, which
        // leaves a seam between neighbours (nine-slice columns, stacked tile rows).
        const float x = std::round(v.position.x * m_scaleX);
        // Output rows count downwards, so y is flipped: with 960 rows and a scale of 2, design y =
        // 100 lands on row 960 - 200 = 760.
        const float y = std::round(outH - v.position.y * m_scaleY);
        out[i].position.x = x;
        out[i].position.y = y;
        out[i].color = coverage ? SDL_Color{255, 255, 255, 255}
                                : SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        minAlpha = std::min(minAlpha, out[i].color.a);
        maxAlpha = std::max(maxAlpha, out[i].color.a);
        if (i == 0) {
            minX = maxX = x;
            minY = maxY = y;
        } else {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        if (whiteStandIn) {
            // Coordinates that follow the positions: equal ones make SDL take a solid-colour
            // shortcut that again ignores the blend mode.
            out[i].tex_coord.x = std::clamp(x / m_outputWidth, 0.f, 1.f);
            out[i].tex_coord.y = std::clamp(y / outH, 0.f, 1.f);
        } else {
            out[i].tex_coord.x = v.texCoord.x;
            out[i].tex_coord.y = v.texCoord.y;
        }
    }

    // Where the triangles may touch the target: their bounds and a pixel of slack, inside the
    // output and the clip rectangle. Nothing there, or nothing but full transparency (normal
    // and additive blending both leave the target as it was then): nothing to draw.
    if (m_clipIndex == kClipUnknown) {
        // The clip is recorded at the first draw after a push, a pop or a flush. Later draws reuse
        // the index, and flush() can join them by comparing indices; -1 means no clip.
        m_clipIndex = -1;
        if (!m_clipStack.empty()) {
            m_commandClips.push_back(m_clipStack.back());
            m_clipIndex = static_cast<int>(m_commandClips.size()) - 1;
        }
    }
    const ClipRect output{0, 0, m_outputWidth, m_outputHeight};
    // For x from 10 to 20 this gives a start of 9 and a width of 12, one pixel more on either
    // side. `reach` may be too large but should not be too small, since flush() drops a command
    // once its reach is hidden.
    const ClipRect bounds{static_cast<int>(minX) - 1, static_cast<int>(minY) - 1,
                          static_cast<int>(maxX - minX) + 2, static_cast<int>(maxY - minY) + 2};
    ClipRect reach = intersect(bounds, output);
    if (m_clipIndex >= 0) reach = intersect(reach, m_commandClips[m_clipIndex]);
    if (maxAlpha == 0 || reach.w <= 0 || reach.h <= 0) {
        m_vertices.resize(base);
        return;
    }

    const int firstIndex = static_cast<int>(m_indices.size());
    m_indices.resize(firstIndex + indexCount);
    int* outIndex = m_indices.data() + firstIndex;
    for (int i = 0; i < indexCount; ++i) {
        // An index outside the given vertices would make SDL read past them.
        int index = indices[i];
        // Indices are stored relative to the whole m_vertices array; submit() rebases them for
        // each call. One that is out of range becomes the first vertex of this command.
        outIndex[i] = base + (index >= 0 && index < vertexCount ? index : 0);
    }
    // The command holds a reference to its texture, which keeps the texture alive until flush()
    // has drawn it even if the caller lets go right away.
    Command command{RefPtr<Texture2D>(texture),
                    static_cast<int>(toSDL(blend)),
                    base,
                    base + vertexCount,
                    firstIndex,
                    firstIndex + indexCount,
                    m_clipIndex,
                    reach,
                    false,
                    {},
                    false};
    ClipRect rect{};
    // The quad must hide everything beneath it: normal blending, full alpha at each corner, an
    // upright rectangle, and opaque texture pixels or no texture. If one condition fails the
    // command is still drawn, but hides nothing.
    if (blend == BlendMode::Normal && minAlpha == 255 && vertexCount == 4 && indexCount == 6 &&
        uprightRect(out, indices, rect) && (!texture || opaqueSource(texture, out))) {
        // Blending an opaque pixel over anything gives that pixel: a plain copy does the same.
        command.blend = SDL_BLENDMODE_NONE;
        // Unlike `reach`, this area has no slack: it must not claim a pixel that the quad leaves
        // untouched. It is cut to the output and the clip for the same reason.
        command.covers = intersect(rect, output);
        if (m_clipIndex >= 0)
            command.covers = intersect(command.covers, m_commandClips[m_clipIndex]);
        command.occludes = command.covers.w > 0 && command.covers.h > 0;
    }
    m_commands.push_back(std::move(command));
}

// Corners come in strip order, so 1 and 2 lie on the diagonal shared by both triangles.
// uprightRect() accepts this layout, which lets opaque upright quads hide what is below them.
void Renderer::drawQuad(Texture2D* texture, const Vertex corners[4], BlendMode blend) {
    static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(texture, corners, 4, kQuadIndices, 6, blend);
}

// Pushes the design rectangle, in output pixels, cut to the clip below it; nested clips can only
// shrink. Queued commands keep the clip index they recorded, so no flush is needed.
void Renderer::pushClipRect(const Rect& worldRect) {
    int x0 = static_cast<int>(std::lround(worldRect.getMinX() * m_scaleX));
    int x1 = static_cast<int>(std::lround(worldRect.getMaxX() * m_scaleX));
    // The y flip swaps the edges: the rectangle's top, its largest y, gives the smaller row. With
    // 960 rows and a scale of 2, y from 100 to 200 becomes rows 560 to 760.
    int y0 = static_cast<int>(std::lround(m_outputHeight - worldRect.getMaxY() * m_scaleY));
    int y1 = static_cast<int>(std::lround(m_outputHeight - worldRect.getMinY() * m_scaleY));
    if (!m_clipStack.empty()) {
        const ClipRect& below = m_clipStack.back();
        x0 = std::max(x0, below.x);
        y0 = std::max(y0, below.y);
        x1 = std::min(x1, below.x + below.w);
        y1 = std::min(y1, below.y + below.h);
    }
    // A clip that misses the one below is kept with zero size rather than left out, so that pushes
    // and pops stay paired and draws under it are discarded.
    m_clipStack.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    m_clipIndex = kClipUnknown;
}

void Renderer::popClipRect() {
    if (m_clipStack.empty()) {
        log("renderer: popClipRect without a pushed rectangle");
        return;
    }
    m_clipStack.pop_back();
    m_clipIndex = kClipUnknown;
}

// Tells whether the first `count` rectangles in m_covering hide `rect` together. For a 10 × 10
// rectangle and two 5 × 10 halves, the first cut leaves the right half and the second leaves
// nothing, so it is covered.
bool Renderer::covered(const ClipRect& rect, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (m_covering[i].contains(rect)) return true;
    }
    // Cut away each covering rectangle in turn and see whether anything is left.
    m_pieces.assign(1, rect);
    for (size_t i = 0; i < count && !m_pieces.empty(); ++i) {
        const ClipRect& c = m_covering[i];
        m_nextPieces.clear();
        for (const ClipRect& p : m_pieces) {
            const ClipRect overlap = intersect(p, c);
            if (overlap.w <= 0 || overlap.h <= 0) {
                // A piece that this rectangle does not touch is carried over whole for the next
                // ones to cut.
                m_nextPieces.push_back(p);
                continue;
            }
            // Above, below, then left and right of the overlap.
            if (overlap.y > p.y) m_nextPieces.push_back({p.x, p.y, p.w, overlap.y - p.y});
            if (overlap.y + overlap.h < p.y + p.h)
                m_nextPieces.push_back(
                    {p.x, overlap.y + overlap.h, p.w, p.y + p.h - overlap.y - overlap.h});
            if (overlap.x > p.x)
                m_nextPieces.push_back({p.x, overlap.y, overlap.x - p.x, overlap.h});
            if (overlap.x + overlap.w < p.x + p.w)
                m_nextPieces.push_back({overlap.x + overlap.w, overlap.y,
                                        p.x + p.w - overlap.x - overlap.w, overlap.h});
        }
        // Giving up means "not covered", so the command is drawn although it may be hidden: some
        // work is wasted, but the picture stays right.
        if (m_nextPieces.size() > kMostPieces) return false;
        m_pieces.swap(m_nextPieces);
    }
    return m_pieces.empty();
}

// Draws the queue into the current target and empties it. The first pass goes backwards to find
// hidden commands, the second goes forwards and joins and submits the rest in their original
// order.
void Renderer::flush() {
    if (m_commands.empty() && !m_clearPending) return;
    // From the top down: whatever opaque quads drawn later hide completely is left out.
    m_covering.clear();
    for (size_t i = m_commands.size(); i-- > 0;) {
        Command& command = m_commands[i];
        // `reach` is tested against quads queued later than this one, because m_covering is filled
        // from the end. The command's own area is added afterwards, so it cannot hide itself.
        command.dropped = !m_covering.empty() && covered(command.reach, m_covering.size());
        // A dropped quad adds nothing, since its area is already hidden. Once the list is full,
        // further quads are still tested against it but no longer join it.
        if (!command.dropped && command.occludes && m_covering.size() < kMostCovering)
            m_covering.push_back(command.covers);
    }
    if (m_clearPending) {
        // The pending clear belongs to the output. beginLayer() flushes before it switches
        // targets, so the clear has been settled by the time a layer is drawn into.
        m_clearPending = false;
        const ClipRect output{0, 0, m_outputWidth, m_outputHeight};
        if (m_covering.empty() || !covered(output, m_covering.size())) clearTarget(m_clearColor);
    }
    // Consecutive commands alike in texture, blend mode and clip go in one call; left-out ones
    // in between do not part them.
    int appliedClip = kClipUnknown;
    for (size_t i = 0; i < m_commands.size();) {
        if (m_commands[i].dropped) {
            ++i;
            continue;
        }
        // The head decides the state of the whole call. The scan stops at the first visible
        // command that differs, even if a later one would match, since drawing past it would
        // change the stacking order.
        const Command& head = m_commands[i];
        size_t last = i;
        for (size_t j = i + 1; j < m_commands.size(); ++j) {
            const Command& next = m_commands[j];
            if (next.dropped) continue;
            if (next.texture.get() != head.texture.get() || next.blend != head.blend ||
                next.clip != head.clip)
                break;
            // `last` moves on visible commands only, so a run never ends on a dropped one.
            // submit() relies on this when it takes the vertex range from the last command.
            last = j;
        }
        // appliedClip starts as unknown, so the first call sets its clip whatever the device had
        // before; after that the clip is set on changes only.
        if (head.clip != appliedClip) {
            appliedClip = head.clip;
            setDeviceClip(head.clip < 0 ? nullptr : &m_commandClips[head.clip]);
        }
        submit(i, last + 1);
        i = last + 1;
    }
    m_vertices.clear();
    m_indices.clear();
    m_commands.clear();
    m_commandClips.clear();
    // The recorded clip list is gone, so the old index would point at nothing. The next draw
    // records its clip afresh.
    m_clipIndex = kClipUnknown;
    // The device is left with the clip of the last call; this returns it to the top of the stack.
    applyClip();
}

// Makes one draw call from the commands in [first, end), skipping dropped ones. The first and the
// last of them must be visible and all visible ones alike in state, as flush() arranges.
void Renderer::submit(size_t first, size_t end) {
    const Command& head = m_commands[first];
    const int firstVertex = head.firstVertex;
    const int vertexEnd = m_commands[end - 1].vertexEnd;
    // Indices are gathered anew because dropped commands leave gaps. If the run starts at vertex
    // 8, a stored index of 10 becomes 2. Vertices of dropped commands stay within the range but no
    // index refers to them.
    m_callIndices.clear();
    for (size_t i = first; i < end; ++i) {
        const Command& command = m_commands[i];
        if (command.dropped) continue;
        for (int k = command.firstIndex; k < command.indexEnd; ++k)
            m_callIndices.push_back(m_indices[k] - firstVertex);
    }
    drawBatch({head.texture.get(), m_vertices.data() + firstVertex, vertexEnd - firstVertex,
               m_callIndices.data(), static_cast<int>(m_callIndices.size()), head.blend});
}

// The one place where triangles reach the device, shared by submit() and submitBatch(). The
// observer sees the batch before it is drawn; its pointers lead into buffers that later draws
// reuse.
void Renderer::drawBatch(const Batch& batch) {
    ++m_drawCalls;
    if (m_batchObserver) m_batchObserver(batch);
    const SDL_BlendMode mode = static_cast<SDL_BlendMode>(batch.blend);
    if (m_canvas) {
        m_canvas->drawTriangles(batch.texture ? batch.texture->m_surface : nullptr, batch.vertices,
                                batch.vertexCount, batch.indices, batch.indexCount, mode);
        return;
    }
    SDL_Texture* texture = batch.texture ? batch.texture->m_texture : nullptr;
    // SDL_RenderGeometry() takes the blend mode from the texture when there is one and from the
    // renderer's draw state otherwise, so it is set on whichever applies.
    if (texture) {
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        SDL_SetRenderDrawBlendMode(m_sdlRenderer, mode);
    }
    SDL_RenderGeometry(m_sdlRenderer, texture, batch.vertices, batch.vertexCount, batch.indices,
                       batch.indexCount);
}

// Draws a ready-made batch at once, bypassing the queue. Flushing first keeps it above what was
// queued earlier. Positions are taken as output pixels, and a texture from another renderer is
// refused.
void Renderer::submitBatch(const Batch& batch) {
    flush();
    if (batch.texture && (!batch.texture->isUsable() || batch.texture->m_renderer != this)) return;
    drawBatch(batch);
}

void Renderer::setBatchObserver(std::function<void(const Batch&)> observer) {
    m_batchObserver = std::move(observer);
}

// Layers left open are closed after the flush, so their queued commands still go into the layer
// and not onto the output. Their contents are lost. Offscreen renderers have nothing to present.
void Renderer::endFrame() {
    flush();
    if (!m_layerStack.empty()) {
        log("renderer: frame ended with %d open layer(s)", getLayerDepth());
        m_layerStack.clear();
        setTarget(nullptr);
    }
    if (m_window) SDL_RenderPresent(m_sdlRenderer);
}

// Redirects drawing into a transparent layer until endLayer(). Layers nest. On false nothing was
// pushed, so the caller must not call endLayer() for it.
bool Renderer::beginLayer(LayerMode mode) {
    // What is queued belongs to the target below and is drawn there before the switch.
    flush();
    RefPtr<Texture2D> layer;
    for (const RefPtr<Texture2D>& pooled : m_layerPool) {
        // Held by the pool alone: nobody uses that picture any more.
        if (pooled->getReferenceCount() == 1) {
            layer = pooled;
            break;
        }
    }
    if (!layer) {
        Texture2D* texture = makeLayerTexture();
        if (!texture) return false;
        // The pool keeps one reference of its own. A layer goes back into use once the stack and
        // the callers have dropped theirs, which brings the count down to 1.
        m_layerPool.push_back(texture);
        layer = texture;
    }
    m_layerStack.push_back({layer, mode});
    setTarget(layer.get());
    // A reused layer still holds its old picture, so it is cleared at once and not left to a later
    // flush.
    clearTarget(Color4B(0, 0, 0, 0));
    return true;
}

// Returns the finished layer and goes back to the layer below or to the output. As long as the
// caller holds the result, beginLayer() will not reuse it.
RefPtr<Texture2D> Renderer::endLayer() {
    if (m_layerStack.empty()) {
        log("renderer: endLayer without beginLayer");
        return nullptr;
    }
    // This must come before the pop: the queued commands belong to the layer that is still the
    // target.
    flush();
    RefPtr<Texture2D> layer = m_layerStack.back().texture;
    m_layerStack.pop_back();
    setTarget(currentLayer());
    return layer;
}

// Copies a layer into `out` as one RGBA value per pixel, without row padding. The SDL path leaves
// the layer set as the render target, so the caller has to restore its own.
bool Renderer::readLayer(Texture2D* layer, std::vector<uint32_t>& out) {
    if (m_canvas) {
        const SDL_Surface* pixels = layer->m_surface;
        out.resize(static_cast<size_t>(pixels->w) * pixels->h);
        return SDL_ConvertPixels(pixels->w, pixels->h, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                                 pixels->pitch, SDL_PIXELFORMAT_RGBA32, out.data(),
                                 pixels->w * 4) == 0;
    }
    SDL_Texture* target = layer->m_texture;
    int w = 0, h = 0;
    SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    out.resize(static_cast<size_t>(w) * h);
    SDL_SetRenderTarget(m_sdlRenderer, target);
    int rc =
        SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4);
    if (rc != 0) log("renderer: cannot read pixels back: %s", SDL_GetError());
    return rc == 0;
}

// Draws `content` over the current target wherever the alpha of `mask` passes the threshold, or
// wherever it does not when `inverted`. Both are read back and combined on the CPU, so the cost
// grows with the output size. Layers of different sizes are refused.
void Renderer::drawLayerMasked(Texture2D* content, Texture2D* mask, float alphaThreshold,
                               bool inverted) {
    if (!content || !mask || !content->isUsable() || !mask->isUsable()) return;
    if (content->m_width != mask->m_width || content->m_height != mask->m_height) {
        log("renderer: layer and mask differ in size (%dx%d, %dx%d)", content->m_width,
            content->m_height, mask->m_width, mask->m_height);
        return;
    }
    flush();
    std::vector<uint32_t> pixels, maskPixels;
    bool ok = readLayer(content, pixels) && readLayer(mask, maskPixels);
    // readLayer() may have changed the render target even when it failed, so the target is
    // restored before the result is looked at.
    setTarget(currentLayer());
    if (!ok) return;

    const int w = content->m_width, h = content->m_height;
    // Created on first use and kept for later masks; resizeOutput() destroys it when the output
    // size changes.
    if (!m_canvas && !m_composeTexture) {
        m_composeTexture = SDL_CreateTexture(m_sdlRenderer, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!m_composeTexture) {
            log("renderer: no texture to compose a mask: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(m_composeTexture, SDL_BLENDMODE_BLEND);
    }
    // Alpha needed to let through: above the threshold, or anything at all from 1 up.
    const int minAlpha =
        alphaThreshold >= 1.f
            ? 1
            : std::max(0, static_cast<int>(std::floor(std::max(alphaThreshold, 0.f) * 255.f)) + 1);
    // A threshold of 0.5 gives floor(127.5) + 1 = 128, so alpha 128 passes and 127 does not. A
    // threshold of 0 lets through any alpha from 1 up.
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* m = reinterpret_cast<const uint8_t*>(&maskPixels[i]);
        bool pass = (m[3] >= minAlpha) != inverted;
        uint8_t* p = reinterpret_cast<uint8_t*>(&pixels[i]);
        // Pixels with zero alpha leave here as well, which keeps the division below away from
        // zero.
        if (!pass || p[3] == 0) {
            pixels[i] = 0;
            continue;
        }
        // Blending into a transparent layer leaves the colour multiplied by its alpha; undo that
        // so the normal blend below does not darken half-transparent pixels twice.
        if (p[3] < 255) {
            // A stored 64 at alpha 128 becomes 64 × 255 / 128 = 127, roughly the colour before it
            // was multiplied. The cap at 255 catches rounding that left a channel larger than its
            // alpha.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<uint8_t>(std::min(255, p[c] * 255 / p[3]));
        }
    }
    ++m_drawCalls;
    if (m_canvas) {
        if (!m_composeSurface)
            m_composeSurface =
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m_composeSurface) {
            log("renderer: no surface to compose a mask: %s", SDL_GetError());
            return;
        }
        // The mask was worked out on RGBA bytes, while the canvas surfaces here are ARGB8888, so
        // the result is converted back before it is drawn.
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4,
                          SDL_PIXELFORMAT_ARGB8888, m_composeSurface->pixels,
                          m_composeSurface->pitch);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        // The corners are output pixels already and span the whole layer, so this quad goes to the
        // canvas directly without the scaling and y flip of drawTriangles().
        const SDL_Vertex corners[4] = {{{0.f, 0.f}, {255, 255, 255, 255}, {0.f, 0.f}},
                                       {{fw, 0.f}, {255, 255, 255, 255}, {1.f, 0.f}},
                                       {{0.f, fh}, {255, 255, 255, 255}, {0.f, 1.f}},
                                       {{fw, fh}, {255, 255, 255, 255}, {1.f, 1.f}}};
        static constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};
        m_canvas->drawTriangles(m_composeSurface, corners, 4, kCorners, 6, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_UpdateTexture(m_composeTexture, nullptr, pixels.data(), w * 4);
    SDL_RenderCopy(m_sdlRenderer, m_composeTexture, nullptr, nullptr);
}

// Reads the output, not an open layer, with rows from the top. Queued commands are drawn first so
// that the picture includes them. An SDL read that fails gives an empty Image.
Image Renderer::readPixels() {
    flush();
    const int pitch = m_outputWidth * 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(pitch) * static_cast<size_t>(m_outputHeight));
    if (m_canvas) {
        SDL_ConvertPixels(m_outputWidth, m_outputHeight, SDL_PIXELFORMAT_ARGB8888,
                          m_outputSurface->pixels, m_outputSurface->pitch, SDL_PIXELFORMAT_RGBA32,
                          rgba.data(), pitch);
        return Image(m_outputWidth, m_outputHeight, std::move(rgba));
    }
    // The output has to be the render target for SDL to read it. Afterwards the open layer, if
    // there is one, becomes the target again together with its clip.
    SDL_SetRenderTarget(m_sdlRenderer, nullptr);
    int rc =
        SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), pitch);
    setTarget(currentLayer());
    if (rc != 0) {
        log("renderer: cannot read the frame back: %s", SDL_GetError());
        return {};
    }
    return Image(m_outputWidth, m_outputHeight, std::move(rgba));
}

// Returns a new RGBA surface that the caller has to free, or null when the texture is unusable,
// belongs to another renderer or cannot be read.
SDL_Surface* Renderer::readTexturePixels(Texture2D* texture) {
    if (!texture || !texture->isUsable() || texture->m_renderer != this) return nullptr;
    flush();
    if (m_canvas) {
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(texture->m_surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!copy)
            log("renderer: cannot read texture \"%s\" back: %s", texture->m_path.c_str(),
                SDL_GetError());
        return copy;
    }
    const int w = texture->m_width, h = texture->m_height;
    // SDL reads pixels from the current render target, not from a texture, so the texture is first
    // drawn into a scratch target of its own size.
    SDL_Texture* scratch = makeTargetTexture(w, h);
    if (!scratch) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        // A straight copy, alpha included, with no blending and no clipping.
        SDL_BlendMode oldMode;
        SDL_GetTextureBlendMode(texture->m_texture, &oldMode);
        // The mode belongs to the texture and outlasts this call, so the old one is saved and put
        // back below.
        SDL_SetTextureBlendMode(texture->m_texture, SDL_BLENDMODE_NONE);
        SDL_SetRenderTarget(m_sdlRenderer, scratch);
        SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
        SDL_SetRenderDrawColor(m_sdlRenderer, 0, 0, 0, 0);
        SDL_RenderClear(m_sdlRenderer);
        SDL_RenderCopy(m_sdlRenderer, texture->m_texture, nullptr, nullptr);
        if (SDL_RenderReadPixels(m_sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                 surface->pitch) != 0) {
            log("renderer: cannot read texture \"%s\" back: %s", texture->m_path.c_str(),
                SDL_GetError());
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
        SDL_SetTextureBlendMode(texture->m_texture, oldMode);
    }
    SDL_DestroyTexture(scratch);
    // Destroying the scratch texture took away the current target; this selects the layer or
    // output that was in use before, and its clip.
    setTarget(currentLayer());
    return surface;
}

// The smaller of SDL's two limits, so that a square of this side fits. The common limit stands in
// when there is no SDL renderer, the query fails or SDL reports 0.
int Renderer::getMaxTextureSide() const {
    constexpr int kCommonLimit = 16384;
    SDL_RendererInfo info{};
    if (!m_sdlRenderer || SDL_GetRendererInfo(m_sdlRenderer, &info) != 0) return kCommonLimit;
    const int side = std::min(info.max_texture_width, info.max_texture_height);
    return side > 0 ? side : kCommonLimit;
}

// Reads the frame, encodes it as PNG in memory and writes the file in one go. True means that
// writing, flushing and closing all succeeded.
bool Renderer::saveScreenshot(const std::string& pngPath) {
    Image frame = readPixels();
    if (frame.empty()) return false;
    // The surface borrows the pixels of `frame` without copying them, so `frame` has to stay alive
    // until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(frame.getData().data()), frame.getWidth(), frame.getHeight(), 32,
        frame.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("renderer: no surface for screenshot \"%s\": %s", pngPath.c_str(), SDL_GetError());
        return false;
    }
    // Encoded in memory and written by us: SDL_image does not report a write that fails when
    // the file is closed (a full disk), and a shot that is not on the disk must not count.
    std::string png;
    SDL_RWops* sink = SDL_AllocRW();
    if (!sink) {
        SDL_FreeSurface(surface);
        return false;
    }
    sink->type = SDL_RWOPS_UNKNOWN;
    sink->hidden.unknown.data1 = &png;
    // The stream appends to `png` and reports each item as written, since there is no short write
    // when the target is a string.
    sink->write = [](SDL_RWops* context, const void* data, size_t size, size_t count) {
        static_cast<std::string*>(context->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    sink->seek = [](SDL_RWops* context, Sint64 offset, int whence) -> Sint64 {
        const auto length =
            static_cast<Sint64>(static_cast<std::string*>(context->hidden.unknown.data1)->size());
        // Moving by 0 from the current place is how SDL asks for the position, and that is the
        // length written so far. Real seeks are refused because the stream can only append.
        return whence == RW_SEEK_CUR && offset == 0 ? length : -1;
    };
    // The 0 tells SDL_image not to close the stream, so it is freed by hand on the next line.
    const int rc = IMG_SavePNG_RW(surface, sink, 0);
    SDL_FreeRW(sink);
    SDL_FreeSurface(surface);
    if (rc != 0) {
        log("renderer: cannot save screenshot \"%s\": %s", pngPath.c_str(), IMG_GetError());
        return false;
    }
    std::FILE* file = std::fopen(pngPath.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The flush brings out errors that buffering hid from fwrite(). It stands before `written` in
    // the condition, so it runs even after a short write.
    written = file && std::fflush(file) == 0 && written;
    // The reason is taken before fclose(), which may change errno.
    const char* reason = written ? "" : std::strerror(errno);
    // fclose() comes before `written` in the test, so an open file is closed either way. A failing
    // close replaces the result only if everything before it had worked, which keeps the first
    // error as the one logged.
    if (file && std::fclose(file) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        log("renderer: cannot save screenshot \"%s\": %s", pngPath.c_str(), reason);
        return false;
    }
    return true;
}

}  // namespace tf
