#pragma once

#include <string>

#include "pictures/Canvas.h"
#include "pictures/FontBook.h"

// One picture of many screenshots side by side, each shrunk to a fixed tile with a caption
// line under it, filled row by row from the top left.
class ContactSheet {
  public:
    // `shrink`: every shot is made that many times smaller (box filtered).
    ContactSheet(int columns, int count, int shotWidth, int shotHeight, int shrink);

    // False (with a message) when the caption font cannot be opened.
    bool open();
    // Places `shot` in tile `index`; a shot of another size is left out with a message and
    // the tile stays dark, so one failed run does not spoil the sheet.
    void place(int index, const assetgen::Canvas& shot, const std::string& caption);
    const assetgen::Canvas& picture() const { return m_picture; }

    static constexpr int kCaptionHeight = 22;
    static constexpr int kGap = 6;

  private:
    void letter(int x, int y, int width, const std::string& caption);

    int m_columns;
    int m_shotWidth;
    int m_shotHeight;
    int m_shrink;
    assetgen::FontBook m_fonts;
    assetgen::Canvas m_picture;
};
