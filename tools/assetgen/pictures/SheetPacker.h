#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Lays frames out on one texture with a shelf packer (tallest first, rows left to right,
// 2-pixel gaps so filtering never bleeds between frames, the power-of-two width that gives the
// smallest texture) and writes the sheet's property list.
class SheetPacker {
  public:
    struct Frame {
        std::string name;
        int width = 0, height = 0;
        int x = 0, y = 0;  // filled in by pack()
    };
    static constexpr int kGap = 2;

    // Places every frame; the texture is `sheetWidth` × `sheetHeight`.
    static void pack(std::vector<Frame>& frames, int& sheetWidth, int& sheetHeight);
    // The "frames"/"metadata" property list the engine's sprite-frame cache reads.
    static std::string plist(const std::vector<Frame>& frames, const std::string& textureFile,
                             int sheetWidth, int sheetHeight);
};

}  // namespace assetgen
