#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Lays frames out on one texture with a skyline packer (each frame goes where its bottom edge
// ends highest, 2-pixel gaps so filtering never bleeds between frames) and writes the sheet's
// property list. Widths and frame orders are tried until the texture is smallest: the game
// holds a whole sheet decoded while any of its frames shows, so every empty pixel costs memory.
class SheetPacker {
  public:
    struct Frame {
        std::string name;
        int width = 0, height = 0;
        int x = 0, y = 0;  // filled in by pack()
    };
    static constexpr int kGap = 2;
    // No side of a sheet grows past this unless a frame needs it.
    static constexpr int kMaxSide = 4096;

    // Places every frame; the texture is `sheetWidth` × `sheetHeight`.
    static void pack(std::vector<Frame>& frames, int& sheetWidth, int& sheetHeight);
    // The "frames"/"metadata" property list the engine's sprite-frame cache reads.
    static std::string plist(const std::vector<Frame>& frames, const std::string& textureFile,
                             int sheetWidth, int sheetHeight);
};

}  // namespace assetgen
