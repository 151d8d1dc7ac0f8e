#pragma once

#include <optional>
#include <vector>

#include "engine/core/Geometry.h"

namespace tf {

// What a picture file says about itself before it is decoded.
class PictureHeader {
  public:
    // The pixel size of a complete PNG: the signature, the first chunk (IHDR) with a width and
    // height above zero, and an IEND chunk closing the bytes (a cut-off file has none). nullopt
    // for anything else, including other formats.
    static std::optional<Size> pngSize(const std::vector<unsigned char>& bytes);
};

}  // namespace tf
