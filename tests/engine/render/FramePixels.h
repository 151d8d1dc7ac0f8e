#pragma once

#include <ostream>

#include "engine/core/Color.h"
#include "engine/render/Image.h"

struct SDL_Surface;

namespace tf {
class Renderer;

// Readable colours in test failures.
inline void PrintTo(const Color4B& c, std::ostream* out) {
    *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace tf

namespace tf::test {

// The pixels of what a renderer drew, read back once; (x, y) in output pixels from the
// top-left corner.
class FramePixels {
  public:
    explicit FramePixels(Renderer& renderer);
    // The pixels of a surface read elsewhere (a saved picture), which it frees.
    explicit FramePixels(SDL_Surface* surface);

    bool valid() const { return !m_image.empty(); }
    int width() const { return m_image.getWidth(); }
    int height() const { return m_image.getHeight(); }
    Color4B at(int x, int y) const { return m_image.getPixel(x, y); }

  private:
    Image m_image;
};

}  // namespace tf::test
