#pragma once

#include <string>

#include "pictures/Canvas.h"
#include "pictures/PictureCatalog.h"

namespace assetgen {

class FontBook;

// One row of equal cells, the glyph of character (first + i) in cell i, for the game's
// character-map labels. Sign characters may be drawn as icons (a '.' standing for plus).
class CharMapStrip {
  public:
    static bool render(const PictureCatalog::CharMap& map, const DrawScript& script,
                       FontBook& fonts, Canvas& out, std::string& error);
};

}  // namespace assetgen
