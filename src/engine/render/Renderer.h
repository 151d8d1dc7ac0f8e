#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace tf {

class Texture2D;

// One corner of a triangle: world position in design points, colour (tint and opacity, not
// premultiplied) and texture coordinate in 0..1.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

enum class BlendMode { Normal, Additive };

// Draws triangles through SDL_RenderGeometry. It maps design points (origin bottom-left, y up)
// to output pixels (origin top-left), batches consecutive triangles that share a texture and a
// blend mode into one call, and keeps a stack of clip rectangles.
class Renderer {
public:
    // Software renderer drawing into an offscreen surface: the headless runner and the tests.
    static std::unique_ptr<Renderer> createOffscreen(int widthPixels, int heightPixels);
    // The window's renderer: accelerated when available, else software.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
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

    // Saves what the last frame drew as a PNG file. False (and one log line) on failure.
    bool saveScreenshot(const std::string& pngPath);
    // Copy of the last frame's pixels as a 32-bit RGBA surface; the caller frees it.
    SDL_Surface* readPixels();

    SDL_Renderer* getSDLRenderer() const { return m_sdlRenderer; }
    int getDrawCallCount() const { return m_drawCalls; }

protected:
    Renderer() = default;

    SDL_Renderer* m_sdlRenderer = nullptr;
    Size m_designSize{480.f, 800.f};
    int m_drawCalls = 0;
};

}  // namespace tf
