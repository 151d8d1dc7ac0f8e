#pragma once

#include <ostream>

#include "engine/core/Color.h"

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
    // Wraps a surface read elsewhere and frees it.
    explicit FramePixels(SDL_Surface* surface);
    ~FramePixels();
    FramePixels(const FramePixels&) = delete;
    FramePixels& operator=(const FramePixels&) = delete;

    bool valid() const { return m_surface != nullptr; }
    int width() const;
    int height() const;
    Color4B at(int x, int y) const;

  private:
    SDL_Surface* m_surface = nullptr;
};

}  // namespace tf::test
