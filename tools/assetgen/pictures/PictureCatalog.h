#pragma once

#include <string>
#include <vector>

#include "pictures/DrawScript.h"

namespace assetgen {

// Everything assets/pictures/*.txt describes. One entry per line; a line that starts with
// white space continues the entry above it, '#' followed by a space starts a comment.
//   color NAME #rrggbb                       palette colour
//   def NAME | ops with $1…$9                macro, used as "use NAME a b …"
//   icon NAME | ops in a 100-unit box        "$" is the colour the icon is drawn in
//   NAME WxH [enc] [q=N] | ops               a picture (enc: stored encoded; q: JPEG quality)
//   sheet PATH.plist | NAME-or-pattern …     a sprite sheet of pictures ('*' matches any run)
//   charmap NAME CELLW CELLH FIRST COUNT COLOR [b] [o=N] [oc=C] [sub=CHAR:ICON,…]
//   font PATH.fnt SIZE COLOR [b] [o=N] [oc=C]
//   songrows WxH MACRO                       one row picture per song of the song list,
//                                            drawn as "use MACRO \"title\""
class PictureCatalog {
  public:
    struct Picture {
        std::string name;
        int width = 0, height = 0;
        bool encoded = false;
        int quality = 90;
        std::string ops;    // as written
        std::string where;  // file:line, for messages
    };
    struct Sheet {
        std::string path;
        std::vector<std::string> patterns;
        std::string where;
    };
    struct CharMap {
        std::string name;
        int cellWidth = 0, cellHeight = 0;
        int first = 0, count = 0;
        std::string color;
        bool bold = false;
        float outline = 0;
        std::string outlineColor = "#000";
        std::vector<std::pair<int, std::string>> substitutes;  // char code → icon
        std::string where;
    };
    struct BitmapFont {
        std::string path;
        int size = 0;
        std::string color;
        bool bold = false;
        float outline = 0;
        std::string outlineColor = "#000";
        std::string where;
    };
    struct SongRows {
        int width = 0, height = 0;
        std::string macro;  // empty until a "songrows" line is read
        std::string where;
    };

    // Reads one file's entries; false with `error` (file:line: reason) on a malformed line.
    bool parse(const std::string& content, const std::string& fileName, std::string& error);

    DrawScript& script() { return m_script; }
    const DrawScript& script() const { return m_script; }
    const std::vector<Picture>& pictures() const { return m_pictures; }
    const std::vector<Sheet>& sheets() const { return m_sheets; }
    const std::vector<CharMap>& charMaps() const { return m_charMaps; }
    const std::vector<BitmapFont>& fonts() const { return m_fonts; }
    const SongRows& songRows() const { return m_songRows; }
    // Adds the song list's row pictures, song k named by songRowName(k); false with `error`
    // when there is no "songrows" line or a row name is already taken.
    bool addSongRows(const std::vector<std::string>& titles, std::string& error);
    // The list shows a random-play row first; rows 1 … 16 are "bk_t_57.png" … "bk_t_72.png",
    // the rows after them "bk_t_72_1.png", "bk_t_72_2.png", …
    static std::string songRowName(size_t songIndex);
    const Picture* find(const std::string& name) const;
    // Picture names a sheet's patterns select, in catalog order, each once.
    std::vector<std::string> frameNames(const Sheet& sheet) const;

    static bool matches(const std::string& pattern, const std::string& name);

  private:
    bool parseEntry(const std::string& entry, const std::string& where, std::string& error);

    DrawScript m_script;
    std::vector<Picture> m_pictures;
    std::vector<Sheet> m_sheets;
    std::vector<CharMap> m_charMaps;
    std::vector<BitmapFont> m_fonts;
    SongRows m_songRows;
};

}  // namespace assetgen
