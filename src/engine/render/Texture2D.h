#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

struct SDL_Surface;
struct SDL_Texture;

namespace tf {

class Renderer;

// A picture uploaded to the renderer. Content size is in design points (1 pixel = 1 point for
// the generated art).
class Texture2D : public Ref {
  public:
    // Takes ownership of nothing: the surface is copied into a texture of the Director's renderer.
    // Auto-released; nullptr (one log line) when there is no renderer or SDL refuses.
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& path);
    // The same for a given renderer.
    static Texture2D* createWithSurface(Renderer& renderer, SDL_Surface* surface,
                                        const std::string& path);
    // The same, taking ownership of `surface` (freed here, also on failure). Offscreen a
    // 32-bit picture becomes the texture where it lies, its bytes reordered in place, so that
    // a large picture is never held twice.
    static Texture2D* createTakingSurface(Renderer& renderer, SDL_Surface* surface,
                                          const std::string& path);
    static Texture2D* createTakingSurface(SDL_Surface* surface, const std::string& path);

    // A decoded picture made ready on any thread: its pixels as the CPU renderer draws them
    // and which of them are opaque, so that making its texture on the main thread later costs
    // neither a copy nor a look at every pixel.
    class Prepared {
      public:
        Prepared() = default;
        Prepared(const Prepared&) = delete;
        Prepared& operator=(const Prepared&) = delete;
        ~Prepared();
        bool ready() const { return m_pixels != nullptr; }

      private:
        friend class Texture2D;
        // ARGB8888; it may only view the pixels of m_owner.
        SDL_Surface* m_pixels = nullptr;
        SDL_Surface* m_owner = nullptr;
        bool m_allOpaque = false;
        int m_maskWords = 0;
        std::vector<uint64_t> m_mask;
    };
    // Takes `surface` (freed here, also on failure); not ready when it cannot be converted.
    static std::shared_ptr<Prepared> prepare(SDL_Surface* surface);
    // The texture of a ready picture, taking its pixels; on the main thread, for the
    // Director's renderer. nullptr (one log line) as createWithSurface.
    static Texture2D* createPrepared(Prepared& prepared, const std::string& path);
    ~Texture2D() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    const std::string& getPath() const { return m_path; }
    // The window renderer's texture; null offscreen and once the renderer that made it is gone.
    SDL_Texture* getSDLTexture() const { return m_texture; }
    // False once the renderer that made it is gone: it draws nothing then.
    bool isUsable() const { return m_texture || m_surface; }
    // The renderer that made it; null once that renderer is gone.
    Renderer* getRenderer() const { return m_renderer; }

    // The same picture in grey (luminance 0.299 R + 0.587 G + 0.114 B, alpha kept), made on
    // first use and kept with this texture. Returns this texture itself when no copy can be
    // made (the renderer is gone or cannot read pixels back), after one log line.
    Texture2D* getGreyscaleTexture();

    // True when every pixel of the picture inside [x0, x1) x [y0, y1) (pixels, rows downwards)
    // is fully opaque, so drawing it over something hides that completely. False for anything
    // reaching outside the picture and for pictures whose pixels were never seen (layers).
    bool isOpaque(int x0, int y0, int x1, int y1) const;

  private:
    friend class Renderer;

    Texture2D() = default;
    // Wraps a texture that `renderer` made; takes ownership of it.
    static Texture2D* adopt(Renderer& renderer, SDL_Texture* texture, int width, int height,
                            const std::string& path);
    // Wraps an ARGB8888 surface for a renderer that draws on the CPU; takes ownership of it.
    static Texture2D* adoptSurface(Renderer& renderer, SDL_Surface* surface,
                                   const std::string& path);

    SDL_Texture* m_texture = nullptr;
    SDL_Surface* m_surface = nullptr;
    // Offscreen, when m_surface only views the pixels of a loaded picture: that picture.
    SDL_Surface* m_pixelOwner = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    Renderer* m_renderer = nullptr;
    // An ARGB8888 copy of `surface` for a renderer that draws on the CPU; nullptr on failure.
    static SDL_Surface* convertedForCanvas(SDL_Surface* surface);
    // Which pixels are fully opaque, one bit each, rows of m_maskWords words; empty when the
    // answer is the same everywhere (m_allOpaque).
    void learnOpacity(SDL_Surface* surface);
    // For a texture that keeps its pixels (m_surface, ARGB8888) made from `source`: they answer
    // which pixels are opaque when asked, so no mask is held beside them.
    void seeOpacityInPixels(SDL_Surface* source);
    // The same into the given fields; any thread.
    static void findOpacity(SDL_Surface* surface, bool& allOpaque, int& maskWords,
                            std::vector<uint64_t>& mask);
    bool scanOpaque(int x0, int y0, int x1, int y1) const;
    bool scanOpaquePixels(int x0, int y0, int x1, int y1) const;

    RefPtr<Texture2D> m_greyscale;
    bool m_allOpaque = false;
    // Which pixels are opaque is read from m_surface (canvas textures) rather than a mask.
    bool m_opacityInPixels = false;
    int m_maskWords = 0;
    std::vector<uint64_t> m_opaqueMask;
    // Answers already worked out, by rectangle: sprites ask about the same few every frame.
    mutable std::unordered_map<uint64_t, bool> m_opaqueRegions;
    bool m_greyscaleFailed = false;
};

}  // namespace tf
