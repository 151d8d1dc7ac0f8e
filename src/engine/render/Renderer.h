#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace tf {

class SoftwareCanvas;

// One corner of a triangle: world position in design points, colour (tint and opacity, not
// premultiplied) and texture coordinate in 0..1.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

enum class BlendMode { Normal, Additive };

// What an offscreen layer records (see beginLayer).
enum class LayerMode {
    // The drawn pixels themselves, alpha included.
    Pixels,
    // Only where something was drawn: every triangle lands as opaque white, textures and
    // colours ignored. A stencil drawn this way masks by its shape, not by its pixels' alpha.
    Coverage,
};

// Draws triangles: through SDL_RenderGeometry in a window, with our own CPU rasteriser
// (SoftwareCanvas) offscreen. It maps design points (origin bottom-left, y up)
// to output pixels (origin top-left), batches consecutive triangles that share a texture and a
// blend mode into one call, and keeps a stack of clip rectangles.
//
// What it draws is held until the target changes (a layer, a read-back, the frame's end), so
// that work nobody would see can be left out first; the pictures are the same either way:
// * triangles that are entirely transparent, or lie outside the output or their clip rectangle,
//   are dropped;
// * a quad of opaque pixels (an untextured colour or an opaque part of a picture, no
//   transparency in its colours, normal blending) is copied without blending, and whatever it
//   covers completely before it is dropped, the frame's clear included.
//
// Masking (what a clipping node is built on). SDL's software renderer has neither a stencil
// buffer nor custom blend factors, so masks are composed from offscreen layers:
//
//     if (renderer.beginLayer(LayerMode::Coverage)) {   // or Pixels to test the stencil's alpha
//         stencil->visit(renderer, transform);
//         RefPtr<Texture2D> mask = renderer.endLayer();
//         renderer.beginLayer();
//         ...visit the clipped children...
//         RefPtr<Texture2D> content = renderer.endLayer();
//         renderer.drawLayerMasked(content, mask, alphaThreshold, inverted);
//     }
//
// * A layer is a transparent picture the size of the output; everything drawn between
//   beginLayer() and endLayer() goes into it instead of into the frame (or the enclosing layer:
//   layers nest). The clip rectangles in force still apply inside a layer.
// * endLayer() hands the picture back; keep it only as long as needed: layer pictures are
//   recycled once nobody holds them any more.
// * drawLayerMasked() composes on the CPU (read back, mask, upload), so it costs a few
//   milliseconds per call at 480 x 800: fine for the odd clipping node, not for hundreds.
// * Additive drawing inside a Pixels layer only brightens what is already there: added light
//   over a transparent layer pixel stays invisible, as it has no alpha of its own.
class Renderer {
  public:
    // Draws on the CPU into an offscreen surface: the headless runner and the tests.
    static std::unique_ptr<Renderer> createOffscreen(int widthPixels, int heightPixels);
    // The window's renderer: accelerated when available, else software.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    // Textures made for this renderer outlive it only as empty shells (they draw nothing); the
    // texture, sprite-frame and animation caches drop what refers to them.
    virtual ~Renderer();

    // Design size that the output maps to (480 x H under the fixed-width policy).
    void setDesignSize(const Size& design);
    const Size& getDesignSize() const { return m_designSize; }
    int getOutputWidth() const;
    int getOutputHeight() const;
    // The offscreen surface follows a new frame size; a window's renderer follows its window.
    void resizeOutput(int widthPixels, int heightPixels);

    void beginFrame(const Color4B& clearColor);
    // `texture` may be null for solid colour triangles. Indices refer into `vertices`.
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend = BlendMode::Normal);
    // Two triangles: corners in the order bottom-left, bottom-right, top-left, top-right.
    void drawQuad(Texture2D* texture, const Vertex corners[4], BlendMode blend = BlendMode::Normal);
    // Clip rectangles are in world design points; a pushed rectangle is intersected with the
    // one below it.
    void pushClipRect(const Rect& worldRect);
    void popClipRect();
    // Sends batched triangles to SDL; called before anything that changes the target.
    void flush();
    void endFrame();

    // --- offscreen layers (masking) -----------------------------------------------------------
    // Redirects drawing into a fresh transparent layer. False (one log line) when the layer
    // could not be made; nothing is redirected then and endLayer() must not be called.
    bool beginLayer(LayerMode mode = LayerMode::Pixels);
    // Ends the innermost layer and returns its picture; drawing goes back to where it went
    // before beginLayer().
    RefPtr<Texture2D> endLayer();
    // Draws `content` (a layer picture) over the current target, keeping only the pixels where
    // `mask` (a layer picture of the same size) lets it through: a mask pixel lets through when
    // its alpha, taken as 0..1, is above `alphaThreshold`; a threshold of 1 or more means any
    // mask pixel with alpha above 0. `inverted` keeps the content exactly where the mask does
    // not let through. Normal blending; the clip rectangles in force apply.
    void drawLayerMasked(Texture2D* content, Texture2D* mask, float alphaThreshold, bool inverted);
    int getLayerDepth() const { return static_cast<int>(m_layerStack.size()); }

    // Saves what the last frame drew as a PNG file. False (and one log line) on failure. A
    // window's renderer must be asked before endFrame() presents the frame.
    bool saveScreenshot(const std::string& pngPath);
    // Copy of the last frame's pixels; empty (one log line) when they cannot be read.
    Image readPixels();
    // Copy of a texture's pixels as a 32-bit RGBA surface (the caller frees it), or nullptr.
    SDL_Surface* readTexturePixels(Texture2D* texture);

    // The window's SDL renderer; null offscreen, where nothing goes through SDL's renderer.
    // One call to the drawing device: triangles in output pixels, one texture (or none) and one
    // SDL_BlendMode.
    struct Batch {
        Texture2D* texture;
        const SDL_Vertex* vertices;
        int vertexCount;
        const int* indices;
        int indexCount;
        int blend;
    };
    // Hears every batch as it goes to the drawing device (benchmarks record frames with it);
    // an empty function stops it.
    void setBatchObserver(std::function<void(const Batch&)> observer);
    // Draws `batch` at once into the current target, after everything drawn before it, past
    // batching and culling (the clip rectangle in force still applies): the plainest drawing
    // there is, to compare against. Its vertices are in output pixels, y downwards. A texture
    // of another renderer, or of one that is gone, draws nothing.
    void submitBatch(const Batch& batch);

    SDL_Renderer* getSDLRenderer() const { return m_sdlRenderer; }
    // The longest side a texture of this renderer may have, in pixels: what the window's
    // device reports, and offscreen (where only memory limits it) the common device limit.
    int getMaxTextureSide() const;
    // True offscreen: textures are kept as ARGB8888 surfaces and drawn by SoftwareCanvas.
    bool usesCanvas() const { return m_canvas != nullptr; }
    int getDrawCallCount() const { return m_drawCalls; }

  protected:
    Renderer();

    SDL_Renderer* m_sdlRenderer = nullptr;
    Size m_designSize{480.f, 800.f};
    int m_drawCalls = 0;

  private:
    friend class Texture2D;

    struct ClipRect {
        int x, y, w, h;
        bool operator==(const ClipRect&) const = default;
        bool contains(const ClipRect& other) const;
    };
    // One drawTriangles() call waiting for flush(): its indices, where it may touch the target
    // and, for an opaque axis-aligned quad, the pixels it surely covers.
    struct Command {
        RefPtr<Texture2D> texture;
        int blend;  // SDL_BlendMode
        int firstVertex, vertexEnd;
        int firstIndex, indexEnd;
        int clip;  // index into m_commandClips, -1 when unclipped
        ClipRect reach;
        bool occludes;
        ClipRect covers;
        bool dropped;
    };
    struct Layer {
        RefPtr<Texture2D> texture;
        LayerMode mode;
    };

    bool initOffscreen(int widthPixels, int heightPixels);
    void makeWhiteTexture();
    SDL_Texture* makeTargetTexture(int widthPixels, int heightPixels);
    // A transparent output-sized picture to draw into; nullptr (one log line) on failure.
    Texture2D* makeLayerTexture();
    // The innermost open layer, or nullptr for the frame itself.
    Texture2D* currentLayer() const;
    // Draws into `layer` (nullptr: the frame) and restores the clip rectangle, which SDL
    // resets per target.
    void setTarget(Texture2D* layer);
    void applyClip();
    // Clips the drawing device to `clip` (nullptr: no clip).
    void setDeviceClip(const ClipRect* clip);
    // Sets the whole current target to `color`, whatever the clip.
    void clearTarget(const Color4B& color);
    void registerTexture(Texture2D* texture) { m_liveTextures.insert(texture); }
    void unregisterTexture(Texture2D* texture) { m_liveTextures.erase(texture); }
    // The opaque quad's pixels when the four corners form an upright rectangle drawn as two
    // triangles that meet along its diagonal.
    static ClipRect intersect(const ClipRect& a, const ClipRect& b);
    bool uprightRect(const SDL_Vertex* corners, const int* indices, ClipRect& rect) const;
    bool opaqueSource(Texture2D* texture, const SDL_Vertex* corners) const;
    // True when `rect` lies inside the union of the first `count` rectangles of m_covering.
    bool covered(const ClipRect& rect, size_t count);
    void submit(size_t first, size_t end);
    void drawBatch(const Batch& batch);
    // Reads a layer's pixels as RGBA32 into `out` (width * height words).
    bool readLayer(Texture2D* layer, std::vector<uint32_t>& out);

    std::unique_ptr<SoftwareCanvas> m_canvas;  // offscreen only
    SDL_Surface* m_outputSurface = nullptr;    // offscreen only: the frame itself
    SDL_Surface* m_composeSurface = nullptr;   // offscreen only: drawLayerMasked's picture
    SDL_Window* m_window = nullptr;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;

    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<Command> m_commands;
    std::vector<ClipRect> m_commandClips;
    // Scratch of flush(): rectangles that hide what lies below them, pieces left uncovered,
    // one call's indices.
    std::vector<ClipRect> m_covering;
    std::vector<ClipRect> m_pieces, m_nextPieces;
    std::vector<int> m_callIndices;
    // The frame's clear, done by flush() unless what it draws hides it.
    bool m_clearPending = false;
    Color4B m_clearColor;
    // Entry of m_commandClips for the clip rectangle in force; kClipUnknown after a change.
    static constexpr int kClipUnknown = -2;
    int m_clipIndex = kClipUnknown;

    std::vector<ClipRect> m_clipStack;
    std::vector<Layer> m_layerStack;
    std::vector<RefPtr<Texture2D>> m_layerPool;
    SDL_Texture* m_composeTexture = nullptr;  // upload target of drawLayerMasked
    RefPtr<Texture2D> m_white;                // stands in for "no texture" in additive batches
    std::unordered_set<Texture2D*> m_liveTextures;
    std::function<void(const Batch&)> m_batchObserver;
};

}  // namespace tf
