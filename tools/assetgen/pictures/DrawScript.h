#pragma once

#include <map>
#include <string>
#include <vector>

#include "pictures/Canvas.h"

namespace assetgen {

class FontBook;
class TextBook;

// The little drawing language of assets/pictures: a picture is a list of operations
// separated by ';', each a name and its arguments, for example
//   rrect 0 0 100% 100% 14 ink ; icon play 50% 50% 60 white ; text @play 50% 80% 22 white b
// Lengths are pixels or percentages of the picture (x and widths of its width, y and heights
// of its height, radii of the smaller side). Colours are #rgb, #rrggbb, #rrggbbaa or palette
// names, optionally "/N" (N % opacity); "A>B" blends top to bottom, "A~B" left to right.
// "@key" is a text of the picture's language, a quoted string a text of every language.
// Reusable parts: palette colours, macros ("use NAME args", $1…$9 in the body; an argument
// in braces, {…}, may hold several words or operations) and icons
// (drawn in a 100-unit box, "$" standing for the colour they are drawn in).
class DrawScript {
  public:
    void defineColor(const std::string& name, const std::string& value) { m_colors[name] = value; }
    void defineMacro(const std::string& name, const std::string& body) { m_macros[name] = body; }
    void defineIcon(const std::string& name, const std::string& body) { m_icons[name] = body; }
    bool hasIcon(const std::string& name) const { return m_icons.count(name) != 0; }

    // Expands macros; false with `error` on an unknown macro or runaway nesting.
    bool expand(const std::string& ops, std::string& out, std::string& error) const;
    // True when the (expanded) operations draw words of a language.
    static bool usesLanguage(const std::string& expandedOps);
    // Text keys the operations use, for checking the text files.
    static std::vector<std::string> textKeys(const std::string& expandedOps);

    // Runs expanded operations on the canvas. `texts` may be null when no "@key" is used.
    bool draw(const std::string& expandedOps, Canvas& canvas, const TextBook* texts,
              FontBook& fonts, std::string& error) const;

    bool parseColor(const std::string& token, Paint& paint) const;
    static std::vector<std::string> tokenize(const std::string& op);
    static std::vector<std::string> splitOps(const std::string& ops);

  private:
    bool runOp(const std::vector<std::string>& args, Canvas& canvas, const Affine& transform,
               float refW, float refH, const TextBook* texts, FontBook& fonts, int depth,
               std::string& error) const;
    bool parseRgba(const std::string& token, Rgba& c) const;

    std::map<std::string, std::string> m_colors;
    std::map<std::string, std::string> m_macros;
    std::map<std::string, std::string> m_icons;
};

}  // namespace assetgen
