#pragma once

#include <string>

#include "pictures/Canvas.h"
#include "pictures/PictureCatalog.h"

namespace assetgen {

class FontBook;

// Renders a bitmap font (AngelCode BMFont text format, one page) from the TrueType face:
// printable ASCII plus the letters Spanish needs.
class BitmapFontMaker {
  public:
    static bool render(const PictureCatalog::BitmapFont& font, const DrawScript& script,
                       FontBook& fonts, const std::string& pageFile, Canvas& page, std::string& fnt,
                       std::string& error);
};

}  // namespace assetgen
