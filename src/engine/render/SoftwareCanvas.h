#pragma once

#include <SDL.h>

namespace tf {

// Draws triangles into a 32-bit ARGB surface on the CPU: the headless renderer's rasteriser.
//
// It does what SDL's renderer does with SDL_RenderGeometry — textures sampled at the nearest
// texel, colours (interpolated between corners) multiplying the texels, SDL's blend modes on
// colours that are not premultiplied — but several times faster: an upright rectangle (two
// triangles meeting along its diagonal, as every sprite is) is drawn row by row straight from
// its texture's rows, and blending works on two channels per multiplication.
//
// Pixels are covered when their centre lies inside a triangle; on an edge shared by two
// triangles exactly one of them draws it, so neighbouring quads leave neither seams nor doubled
// pixels. Textures and the target must be SDL_PIXELFORMAT_ARGB8888 surfaces.
class SoftwareCanvas {
  public:
    explicit SoftwareCanvas(SDL_Surface* target = nullptr);

    void setTarget(SDL_Surface* target);
    SDL_Surface* getTarget() const { return m_target; }
    // Drawing stays inside `clip` (target pixels); null lifts the clip.
    void setClip(const SDL_Rect* clip);

    // Sets every pixel inside the clip to `color`, alpha included.
    void clear(SDL_Color color);
    // `texture` may be null for plain colour. Indices outside the vertices are skipped.
    void drawTriangles(const SDL_Surface* texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, SDL_BlendMode blend);

  private:
    // A pixel rectangle [x0, x1) x [y0, y1).
    struct Box {
        int x0, y0, x1, y1;
    };

    // Two triangles that form an upright rectangle with texture coordinates along its sides and
    // one colour: drawn as rows. False when the six indices are not such a pair.
    bool drawUprightQuad(const SDL_Surface* texture, const SDL_Vertex* vertices, int vertexCount,
                         const int* six, SDL_BlendMode blend);
    void drawTriangle(const SDL_Surface* texture, const SDL_Vertex& a, const SDL_Vertex& b,
                      const SDL_Vertex& c, SDL_BlendMode blend);

    SDL_Surface* m_target = nullptr;
    Box m_clip{0, 0, 0, 0};
    bool m_clipped = false;
    SDL_Rect m_clipRect{0, 0, 0, 0};
};

}  // namespace tf
