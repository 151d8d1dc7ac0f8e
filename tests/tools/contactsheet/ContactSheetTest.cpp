/*
 * Checks the layout of a contact sheet by reading back single pixels. The fixture opens a small
 * sheet for three shots, and its tileX and tileY work out where a tile starts, so each test can
 * place a shot by index and look at the exact pixels it should or should not have changed.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <optional>

#include "ContactSheet.h"

namespace {

using assetgen::Canvas;
using assetgen::Rgba;

constexpr Rgba kRed{200, 0, 0, 255};

class SheetLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        // Two columns of 40 × 8 shots shrunk four times: tiles of 10 × 2 over a caption.
        m_sheet.emplace(2, 3, 40, 8, 4);
        ASSERT_TRUE(m_sheet->open());
    }
    void TearDown() override {
        // The sheet goes first, so that whatever it holds from SDL_ttf is released while the
        // library is still running.
        m_sheet.reset();
        TTF_Quit();
    }
    static int tileX(int column) { return ContactSheet::kGap + column * (10 + ContactSheet::kGap); }
    static int tileY(int row) {
        return ContactSheet::kGap + row * (2 + ContactSheet::kCaptionHeight + ContactSheet::kGap);
    }
    Rgba background() const { return m_sheet->picture().at(0, 0); }
    std::optional<ContactSheet> m_sheet;
};

TEST_F(SheetLayout, FillsRowByRowAndShrinksEachShotToTheMeanOfItsBlocks) {
    // Three shots in two columns take two rows; the start of the tile after the last includes the
    // closing gap, so it equals the full size.
    EXPECT_EQ(m_sheet->picture().width(), tileX(2));
    EXPECT_EQ(m_sheet->picture().height(), tileY(2));

    Canvas shot(40, 8);
    shot.fill(assetgen::Paint::solid(kRed));
    // The top-left block is a black and white checkerboard: its tile pixel is mid grey.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            shot.set(x, y, (x + y) % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255});
        }
    }
    // Index 2 in two columns is row 1, column 0.
    m_sheet->place(2, shot, "2 Arcade");

    const Canvas& picture = m_sheet->picture();
    // Eight white pixels of sixteen average 127.5, which is cut to 127.
    EXPECT_EQ(picture.at(tileX(0), tileY(1)), (Rgba{127, 127, 127, 255}));
    EXPECT_EQ(picture.at(tileX(0) + 1, tileY(1)), kRed);
    EXPECT_EQ(picture.at(tileX(0) + 1, tileY(1) + 1), kRed);
    // Nothing lands in the tiles of the first row.
    EXPECT_EQ(picture.at(tileX(0), tileY(0)), background());
    EXPECT_EQ(picture.at(tileX(1), tileY(0)), background());
}

TEST_F(SheetLayout, AShotOfAnotherSizeLeavesItsTileEmptyButCaptioned) {
    Canvas wrong(5, 5);
    wrong.fill(assetgen::Paint::solid(kRed));
    m_sheet->place(1, wrong, "12 fog");

    const Canvas& picture = m_sheet->picture();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(picture.at(tileX(1) + x, tileY(0) + y), background());
    }
    int lit = 0;
    for (int y = tileY(0) + 2; y < tileY(0) + 2 + ContactSheet::kCaptionHeight; ++y) {
        for (int x = tileX(1); x < tileX(1) + 10; ++x) lit += picture.at(x, y).r > 120;
    }
    // Some bright pixel below the tile shows that the caption was drawn.
    EXPECT_GT(lit, 0);
}

}  // namespace
