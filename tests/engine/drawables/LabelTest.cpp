/*
 * Draws labels into a small frame and checks their measured sizes and the pixels they light.
 * TrueType labels are compared with each other or within loose ranges, since glyph shapes depend
 * on the font in use. Character map and bitmap font labels use a small strip of coloured cells, so
 * single pixels can be predicted. Design coordinates have y upwards, and the samples lie inside a
 * cell, away from its edges.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/FramePixels.h"
#include "engine/render/RenderFixture.h"
#include "engine/scene/Label.h"

namespace tf {
namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255), kBlack = Color4B::BLACK;

class LabelTest : public test::RenderFixture {
  protected:
    // Columns of the frame (design x) where anything is lit in the row at design y.
    std::string litColumns(int y) {
        std::string row;
        for (int x = 0; x < kWidth; ++x) row += pixelAt(x, y) == kBlack ? '.' : '#';
        return row;
    }
    int litPixels() {
        int lit = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) lit += pixelAt(x, y) != kBlack;
        return lit;
    }
    // Copies all bytes through a stream buffer in binary mode. If the source can't be opened
    // nothing is inserted, and an empty string goes to writeFile.
    std::string copySystemFont(const std::string& file, const std::string& as) {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/" + file, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return pictures().writeFile(as, bytes.str());
    }
};

TEST_F(LabelTest, TrueTypeFileAndSystemFontFallback) {
    copySystemFont("DejaVuSansMono.ttf", "fonts/mono.ttf");
    // A monospaced font sets "iiii" as wide as "MMMM"; the proportional fallback does not.
    Label* narrow = Label::createWithTTF("iiii", "fonts/mono.ttf", 20);
    Label* wide = Label::createWithTTF("MMMM", "fonts/mono.ttf", 20);
    ASSERT_TRUE(narrow->hasFont());
    EXPECT_EQ(narrow->getContentSize().width, wide->getContentSize().width);
    EXPECT_GT(narrow->getLineHeight(), 15.f);

    Label* fallbackNarrow = Label::createWithTTF("iiii", "fonts/missing.ttf", 20);
    Label* fallbackWide = Label::createWithTTF("MMMM", "fonts/missing.ttf", 20);
    EXPECT_TRUE(fallbackNarrow->hasFont());
    EXPECT_LT(fallbackNarrow->getContentSize().width, fallbackWide->getContentSize().width);
    // A file that exists but is no font must end at the same fallback as a missing one, which the
    // equal size shows.
    pictures().writeFile("fonts/broken.ttf", "not a font");
    EXPECT_EQ(Label::createWithTTF("iiii", "fonts/broken.ttf", 20)->getContentSize(),
              fallbackNarrow->getContentSize());
    Label* system = Label::createWithSystemFont("iiii", "Helvetica", 20);
    EXPECT_EQ(system->getContentSize(), fallbackNarrow->getContentSize());
    EXPECT_EQ(system->getFontSize(), 20.f);
}

TEST_F(LabelTest, TrueTypeTextDrawsInItsColoursAndWrapsInItsBox) {
    Label* label = Label::createWithSystemFont("W", "Arial", 24);
    label->setPosition(32, 32);
    label->setTextColor(Color4B(255, 255, 0, 255));
    label->setColor(Color3B(255, 0, 255));  // tint times text colour: red
    drawFrame(label);
    bool sawRed = false;
    for (int y = 20; y < 44; ++y)
        for (int x = 20; x < 44; ++x) {
            // Each channel is multiplied: (255, 255, 0) by (255, 0, 255) leaves (255, 0, 0). Soft
            // glyph edges only dim the red, so green and blue must be 0 everywhere, while one
            // strong red pixel proves that text was drawn.
            Color4B c = pixelAt(x, y);
            EXPECT_EQ(c.g, 0);
            EXPECT_EQ(c.b, 0);
            sawRed = sawRed || c.r > 200;
        }
    EXPECT_TRUE(sawRed);

    // Drawn by a renderer of its own (not the Director's), the text is made for that one.
    auto other = Renderer::createOffscreen(kWidth, kHeight);
    other->setDesignSize(Size(kWidth, kHeight));
    other->beginFrame(kBlack);
    label->visit(*other, AffineTransform::IDENTITY);
    other->endFrame();
    test::FramePixels otherFrame(*other);
    int lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) lit += otherFrame.at(x, y) != kBlack;
    EXPECT_GT(lit, 20);
    other.reset();

    label->setString("aa bb cc");
    label->setDimensions(40, 0);
    // At size 24 no two of the pairs fit side by side in 40 points, so each takes a line. The
    // width reported is the box's, the height that of the text because the box height is 0.
    EXPECT_EQ(label->getStringNumLines(), 3);
    EXPECT_EQ(label->getContentSize().width, 40.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 3 * label->getLineHeight());
    EXPECT_EQ(label->getDumpText(), "aa bb cc");
}

TEST_F(LabelTest, TrueTypeAlignmentMovesTheTextInItsBox) {
    Label* label = Label::createWithSystemFont("l", "Arial", 14, Size(64, 20));
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    auto litRange = [&]() {
        drawFrame(label);
        // Both start outside the frame, so the first lit pixel sets first and last.
        int first = kWidth, last = -1;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (pixelAt(x, y) != kBlack) first = std::min(first, x), last = std::max(last, x);
        return std::pair{first, last};
    };
    label->setHorizontalAlignment(TextHAlignment::LEFT);
    auto [leftFirst, leftLast] = litRange();
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    auto [centreFirst, centreLast] = litRange();
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    auto [rightFirst, rightLast] = litRange();
    // The box spans x 0 to 64: the thin letter sits near 0, around 32 or near 64.
    EXPECT_LT(leftLast, 10);
    EXPECT_GT(centreFirst, 25);
    EXPECT_LT(centreLast, 39);
    EXPECT_GT(rightFirst, 54);
}

class GlyphLabelTest : public LabelTest {
  protected:
    // A strip of four 4 x 4 cells for '0'..'3': red, green, blue, white.
    void writeStrip() {
        // x runs from 0 to 15, so x / 4 is an index from 0 to 3; a wider picture would read past
        // the array.
        pictures().writePng("digits.png", 16, 4, [](int x, int) {
            const Color4B cells[] = {kRed, kGreen, kBlue, kWhite};
            return cells[x / 4];
        });
    }
};

TEST_F(GlyphLabelTest, CharacterMapShowsOneCellPerCharacterAndWraps) {
    writeStrip();
    Label* label = Label::createWithCharMap("digits.png", 4, 4, '0');
    ASSERT_TRUE(label->hasFont());
    label->setString("1302");
    EXPECT_EQ(label->getContentSize(), Size(16, 4));
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(8, 8);
    label->setScale(2);
    drawFrame(label);
    // Scaled by 2, a cell is 8 wide and the text starts at 8, so cells begin at 8, 16, 24 and 32.
    // The last sample, 42, is past the end at 40.
    EXPECT_EQ(pixelAt(10, 10), kGreen);
    EXPECT_EQ(pixelAt(18, 10), kWhite);
    EXPECT_EQ(pixelAt(26, 10), kRed);
    EXPECT_EQ(pixelAt(34, 10), kBlue);
    EXPECT_EQ(pixelAt(42, 10), kBlack);

    // A character outside the strip leaves its cell blank; the next one keeps its place.
    label->setString("1x3");
    drawFrame(label);
    EXPECT_EQ(pixelAt(18, 10), kBlack);
    EXPECT_EQ(pixelAt(26, 10), kWhite);

    // Wrapped in a box 2 cells wide, centred: "0 1" on top of "2".
    label->setString("01 2");
    // The four characters need 16 and the box has 12, so the text breaks at the space. "01" is 8
    // wide and starts 2 in, at x 8 + 2 * 2 = 12; "2" starts 4 in, at 16.
    label->setDimensions(12, 0);
    label->setAlignment(TextHAlignment::CENTER);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getContentSize(), Size(12, 8));
    drawFrame(label);
    EXPECT_EQ(pixelAt(10, 18), kBlack);  // top line: 2 cells in 3, centred
    EXPECT_EQ(pixelAt(14, 18), kRed);
    EXPECT_EQ(pixelAt(22, 18), kGreen);
    EXPECT_EQ(pixelAt(10, 10), kBlack);  // bottom line: one cell, centred
    EXPECT_EQ(pixelAt(20, 10), kBlue);
    EXPECT_EQ(pixelAt(30, 10), kBlack);
}

TEST_F(GlyphLabelTest, BitmapFontPlacesGlyphsByOffsetAdvanceAndKerning) {
    writeStrip();
    pictures().writeFile("fonts/digits.fnt",
                         "info face=\"digits\" size=4\n"
                         "common lineHeight=6 base=5 scaleW=16 scaleH=4 pages=1\n"
                         "page id=0 file=\"../digits.png\"\n"
                         "chars count=3\n"
                         "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n"
                         "char id=66 x=4 y=0 width=4 height=4 xoffset=1 yoffset=2 xadvance=5\n"
                         "char id=67 x=8 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n"
                         "kernings count=1\n"
                         "kerning first=66 second=67 amount=-2\n");
    // The page path is relative to the font file's folder, so it leads back up to the strip beside
    // fonts.
    Label* label = Label::createWithBMFont("fonts/digits.fnt", "ABC");
    ASSERT_TRUE(label->hasFont());
    EXPECT_EQ(label->getLineHeight(), 6.f);
    EXPECT_EQ(label->getContentSize(), Size(13, 6));  // advances 5 + 5 + 5, kerning -2
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(0, 0);
    label->setScale(4);
    drawFrame(label);
    // The line spans y 0..24: A and C from 8 to 24, B (y offset 2) from 0 to 16.
    EXPECT_EQ(pixelAt(2, 20), kRed);
    EXPECT_EQ(pixelAt(2, 4), kBlack);
    EXPECT_EQ(pixelAt(25, 14), kGreen);  // B: x from 24 (advance 5 + offset 1) * 4
    EXPECT_EQ(pixelAt(25, 20), kBlack);
    // B covers x 24 to 40 and C, at (5 + 5 - 2) * 4, x 32 to 48. In the shared columns y 6 lies
    // below C and y 20 above B, so each sample meets one glyph only.
    EXPECT_EQ(pixelAt(34, 6), kGreen);  // B sits 2 lower than A and C

    EXPECT_EQ(pixelAt(33, 20), kBlue);  // C pulled back by the kerning: x from 32

    Label* wrapped = Label::createWithBMFont("fonts/digits.fnt", "AB C", TextHAlignment::LEFT, 10);
    // A and B advance 5 + 5 and fill the width of 10, so C moves down a line.
    EXPECT_EQ(wrapped->getStringNumLines(), 2);

    // Without a page line there is no picture to cut glyphs from: the label keeps its string but
    // has no font and draws nothing.
    pictures().writeFile("fonts/nopage.fnt", "common lineHeight=6 base=5\nchar id=65 x=0\n");
    Label* broken = Label::createWithBMFont("fonts/nopage.fnt", "A");
    EXPECT_FALSE(broken->hasFont());
    EXPECT_EQ(broken->getString(), "A");
    drawFrame(broken);
    EXPECT_EQ(litPixels(), 0);
}

}  // namespace
}  // namespace tf
