#pragma once

#include <string>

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
    ~Texture2D() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    const std::string& getPath() const { return m_path; }
    // Null once the renderer that made it is gone.
    SDL_Texture* getSDLTexture() const { return m_texture; }
    // The renderer that made it; null once that renderer is gone.
    Renderer* getRenderer() const { return m_renderer; }

    // The same picture in grey (luminance 0.299 R + 0.587 G + 0.114 B, alpha kept), made on
    // first use and kept with this texture. Returns this texture itself when no copy can be
    // made (the renderer is gone or cannot read pixels back), after one log line.
    Texture2D* getGreyscaleTexture();

  private:
    friend class Renderer;

    Texture2D() = default;
    // Wraps a texture that `renderer` made; takes ownership of it.
    static Texture2D* adopt(Renderer& renderer, SDL_Texture* texture, int width, int height,
                            const std::string& path);

    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
    Renderer* m_renderer = nullptr;
    RefPtr<Texture2D> m_greyscale;
    bool m_greyscaleFailed = false;
};

}  // namespace tf
