#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/Canvas.h"

namespace assetgen {

// Turns canvases into the bytes of PNG or JPEG files (through SDL_image) and back.
class ImageCodec {
  public:
    static std::vector<uint8_t> png(const Canvas& canvas);
    // JPEG has no alpha: the picture is laid on white first.
    static std::vector<uint8_t> jpg(const Canvas& canvas, int quality);
    // Either format by the name's extension.
    static std::vector<uint8_t> encodeFor(const std::string& name, const Canvas& canvas,
                                          int quality);
    // Reads PNG or JPEG bytes; false when they are not a picture.
    static bool decode(const std::vector<uint8_t>& bytes, Canvas& out);
};

}  // namespace assetgen
