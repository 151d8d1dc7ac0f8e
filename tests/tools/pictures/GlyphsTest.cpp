#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/BMFontConfiguration.h"
#include "pictures/BitmapFontMaker.h"
#include "pictures/CharMapStrip.h"
#include "pictures/FontBook.h"
#include "pictures/PictureCatalog.h"

namespace {

using assetgen::Canvas;
using assetgen::PictureCatalog;

// Ink (alpha) inside columns [x0, x1) of a picture.
int inkIn(const Canvas& c, int x0, int x1, int y0 = 0, int y1 = -1) {
    if (y1 < 0) y1 = c.height();
    int sum = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) sum += c.at(x, y).a;
    }
    return sum;
}

class Glyphs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        ASSERT_TRUE(m_fonts->open());
        std::string error;
        ASSERT_TRUE(
            m_catalog.parse("color sky #3d8bfd\ncolor white #ffffff\n"
                            "icon plus | rrect 40 14 20 72 5 $ ; rrect 14 40 72 20 5 $\n"
                            "charmap number.png 32 42 . 12 white b o=2 oc=#000 sub=.:plus\n"
                            "charmap bad.png 17 25 0 10 nocolour\n"
                            "charmap badicon.png 17 25 0 10 sky sub=0:nothing\n"
                            "font fonts/z4.fnt 32 white o=2\n",
                            "glyphs.txt", error))
            << error;
    }
    void TearDown() override {
        tf::BMFontConfiguration::purgeCache();
        m_fonts.reset();  // its faces close before the library does
        TTF_Quit();
    }

    std::optional<assetgen::FontBook> m_fonts{std::in_place};
    PictureCatalog m_catalog;
};

TEST_F(Glyphs, StripHasOneInkedCellPerCharacterAndSignsDrawnAsIcons) {
    const PictureCatalog::CharMap& map = m_catalog.charMaps()[0];
    Canvas strip(1, 1);
    std::string error;
    ASSERT_TRUE(assetgen::CharMapStrip::render(map, m_catalog.script(), *m_fonts, strip, error))
        << error;
    ASSERT_EQ(strip.width(), 32 * 12);
    ASSERT_EQ(strip.height(), 42);
    for (int i = 0; i < 12; ++i) {
        const int x0 = i * 32;
        EXPECT_GT(inkIn(strip, x0 + 1, x0 + 31), 255 * 20) << "cell " << i << " is empty";
        // Glyphs keep clear of the cell's edges, so filtering never blends in a neighbour.
        EXPECT_LT(inkIn(strip, x0, x0 + 1), 255) << "cell " << i;
        EXPECT_LT(inkIn(strip, x0 + 31, x0 + 32), 255) << "cell " << i;
    }
    // Cell 0 ('.') is the plus sign: ink at the centre and on both bars, none in the corners,
    // where a plain full stop would look the other way round (ink only low in the cell).
    EXPECT_GT(strip.at(16, 21).a, 200);
    EXPECT_GT(strip.at(8, 21).a, 200);
    EXPECT_GT(strip.at(16, 12).a, 200);
    EXPECT_EQ(inkIn(strip, 0, 8, 0, 8), 0);
    // Digits share a baseline: '1' and '7' (cells 3 and 9) end on the same row.
    auto lastRow = [&](int cell) {
        for (int y = strip.height() - 1; y >= 0; --y) {
            if (inkIn(strip, cell * 32, cell * 32 + 32, y, y + 1) > 255) return y;
        }
        return -1;
    };
    EXPECT_NEAR(lastRow(3), lastRow(9), 1);
}

TEST_F(Glyphs, BadColourOrIconIsReportedWithItsLine) {
    Canvas strip(1, 1);
    for (int i : {1, 2}) {
        std::string error;
        EXPECT_FALSE(assetgen::CharMapStrip::render(m_catalog.charMaps()[i], m_catalog.script(),
                                                    *m_fonts, strip, error));
        EXPECT_NE(error.find("glyphs.txt:" + std::to_string(i + 4)), std::string::npos) << error;
    }
}

TEST_F(Glyphs, BitmapFontReadsBackWithGlyphsOnItsPage) {
    Canvas page(1, 1);
    std::string fnt, error;
    ASSERT_TRUE(assetgen::BitmapFontMaker::render(m_catalog.fonts()[0], m_catalog.script(),
                                                  *m_fonts, "z4.png", page, fnt, error))
        << error;
    // The font comes auto-released and no frame drains the pool here.
    tf::RefPtr<tf::BMFontConfiguration> font =
        tf::BMFontConfiguration::createWithString(fnt, "z4.fnt");
    tf::AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getPageFile(), "z4.png");
    EXPECT_EQ(font->getSkippedLines(), 0);
    EXPECT_GT(font->getLineHeight(), 32.f);
    // Digits, letters and the Spanish letters the texts use, each with ink on the page.
    for (uint32_t code :
         {uint32_t('0'), uint32_t('7'), uint32_t('A'), uint32_t('g'), 0xF1u, 0xE9u, 0xBFu}) {
        const auto* glyph = font->getGlyph(code);
        ASSERT_NE(glyph, nullptr) << code;
        const tf::Rect& r = glyph->rect;
        ASSERT_LE(r.getMaxX(), page.width());
        ASSERT_LE(r.getMaxY(), page.height());
        EXPECT_GT(
            inkIn(page, int(r.getMinX()), int(r.getMaxX()), int(r.getMinY()), int(r.getMaxY())),
            255 * 10)
            << code;
        EXPECT_GT(glyph->xAdvance, 0) << code;
    }
    const auto* space = font->getGlyph(' ');
    ASSERT_NE(space, nullptr);
    EXPECT_GT(space->xAdvance, 0);
}

}  // namespace
