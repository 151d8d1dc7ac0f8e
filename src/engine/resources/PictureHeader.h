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

    enum class Format { Png, Jpeg, Other };
    // What the first bytes say the file is.
    static Format format(const std::vector<unsigned char>& bytes);
    // The pixel size a PNG's IHDR or a JPEG's frame header claims, read before anything is
    // decoded and whether or not the rest of the file is whole; nullopt when there is none.
    static std::optional<Size> claimedSize(const std::vector<unsigned char>& bytes);
    // A JPEG whose bytes end with its end-of-image marker (a cut-off one decodes grey).
    static bool jpegComplete(const std::vector<unsigned char>& bytes);
};

}  // namespace tf
