#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

struct SDL_Surface;
struct SDL_Texture;

namespace tf {

// A picture uploaded to the renderer. Content size is in design points (1 pixel = 1 point for
// the generated art).
class Texture2D : public Ref {
public:
    // Takes ownership of nothing: the surface is copied into a texture of the Director's renderer.
    static Texture2D* createWithSurface(SDL_Surface* surface, const std::string& path);
    ~Texture2D() override;

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    const std::string& getPath() const { return m_path; }
    SDL_Texture* getSDLTexture() const { return m_texture; }

private:
    Texture2D() = default;

    SDL_Texture* m_texture = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::string m_path;
};

}  // namespace tf
