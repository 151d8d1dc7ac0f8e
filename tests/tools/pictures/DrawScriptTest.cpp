/*
 * Checks the drawing language of the pictures, first as text and then as pixels. The plain tests
 * feed a DrawScript colours, macros and operations and look at what it parses, with no font or
 * canvas involved. The fixture tests draw a script on a small Canvas and read single pixels back,
 * mainly their alpha, to find where ink landed. Those need an open FontBook, which may live only
 * between TTF_Init and TTF_Quit.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pictures/Canvas.h"
#include "pictures/DrawScript.h"
#include "pictures/FontBook.h"
#include "pictures/TextBook.h"

namespace {

using assetgen::Canvas;
using assetgen::DrawScript;
using assetgen::Paint;
using assetgen::Rgba;

TEST(DrawScript, ColoursByHexPaletteOpacityAndBlend) {
    DrawScript script;
    script.defineColor("sky", "#3d8bfd");
    script.defineColor("deep", "sky");  // a name for a name
    struct Case {
        const char* token;
        bool ok;
        Paint::Kind kind;
        Rgba from;
    };
    // Three digits are doubled, so #fff is full white; a fourth pair is the alpha, so 80 gives
    // 128. The number after "/" is a percentage: 50 of 255 is 127.5, rounded up to 128. In a blend
    // ">" runs vertically and "~" horizontally, and a blend lacking its second colour is an error.
    const Case cases[] = {
        {"#fff", true, Paint::Kind::Solid, {255, 255, 255, 255}},
        {"#102030", true, Paint::Kind::Solid, {16, 32, 48, 255}},
        {"#10203080", true, Paint::Kind::Solid, {16, 32, 48, 128}},
        {"sky", true, Paint::Kind::Solid, {61, 139, 253, 255}},
        {"deep/50", true, Paint::Kind::Solid, {61, 139, 253, 128}},
        {"sky>#000", true, Paint::Kind::Vertical, {61, 139, 253, 255}},
        {"#000~sky", true, Paint::Kind::Horizontal, {0, 0, 0, 255}},
        {"#12", false, {}, {}},
        {"#zzzzzz", false, {}, {}},
        {"nosuch", false, {}, {}},
        {"sky>", false, {}, {}},
    };
    for (const Case& c : cases) {
        Paint p;
        ASSERT_EQ(script.parseColor(c.token, p), c.ok) << c.token;
        // A refused token leaves nothing to compare, so its kind and colour in the table are only
        // placeholders.
        if (!c.ok) continue;
        EXPECT_EQ(p.kind, c.kind) << c.token;
        EXPECT_EQ(p.from, c.from) << c.token;
    }
}

TEST(DrawScript, MacrosTakeWordsBracedGroupsAndQuotedTexts) {
    DrawScript script;
    script.defineMacro("tile", "rrect 0 0 100% 100% 4 $1 ; $2");
    // A macro may use another and pass its own argument on, even inside braces. With #f00, tile
    // receives the colour as $1 and the whole circle operation as $2, which gives a rrect and a
    // circle both ending in #f00. With the text operation that makes three.
    script.defineMacro("outer", "use tile $1 {circle 50% 50% 10 $1}");
    std::string out, error;
    ASSERT_TRUE(script.expand("use outer #f00 ; text \"a b\" 1 2 3 #fff", out, error)) << error;
    const auto ops = DrawScript::splitOps(out);
    ASSERT_EQ(ops.size(), 3u) << out;
    EXPECT_EQ(DrawScript::tokenize(ops[0]).back(), "#f00");
    EXPECT_EQ(DrawScript::tokenize(ops[1]).back(), "#f00");
    EXPECT_EQ(DrawScript::tokenize(ops[2])[1], "\"a b\"");  // one token, quotes kept

    EXPECT_FALSE(script.expand("use missing 1", out, error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    // A macro that uses itself has to fail with an error; expanding it would otherwise never end.
    script.defineMacro("loop", "use loop");
    EXPECT_FALSE(script.expand("use loop", out, error));
}

TEST(DrawScript, WordedOperationsAreFoundAndOnlyThoseAreLocalized) {
    // "@title" names a text of the language, while the quoted "42" is drawn as it stands. Only the
    // first makes a picture depend on the language, and only its key is listed, without the "@".
    const std::string ops = "fill #fff ; text @title 50% 50% 20 #000 ; text \"42\" 1 1 9 #000";
    EXPECT_TRUE(DrawScript::usesLanguage(ops));
    EXPECT_EQ(DrawScript::textKeys(ops), std::vector<std::string>{"title"});
    EXPECT_FALSE(DrawScript::usesLanguage("text \"42\" 1 1 9 #000 ; circle 1 1 1 #000"));
}

// Opens the fonts for tests that draw. They are passed to draw() even when a script letters
// nothing.
class DrawOnCanvas : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        ASSERT_TRUE(m_fonts->open());
    }
    void TearDown() override {
        // Destroys the fonts while SDL_ttf is still running; closing a font after TTF_Quit is not
        // allowed.
        m_fonts.reset();
        TTF_Quit();
    }
    // An optional, so that TearDown can end its life early. It is built with the fixture, before
    // TTF_Init, and the fonts are opened only in SetUp.
    std::optional<assetgen::FontBook> m_fonts{std::in_place};
};

TEST_F(DrawOnCanvas, LengthsArePixelsOrSharesOfThePicture) {
    DrawScript script;
    // Sides of different length show which one a share refers to: 10% across is 10 pixels and 20%
    // down is also 10, while 100%-20 is 80 wide and 100%-15 is 35 high.
    Canvas c(100, 50);
    std::string error;
    // A rectangle from (10%, 20%) to (100%-10, 100%-5): x 10…90, y 10…45.
    ASSERT_TRUE(script.draw("rrect 10% 20% 100%-20 100%-15 0 #f00", c, nullptr, *m_fonts, error))
        << error;
    EXPECT_EQ(c.at(50, 30), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(c.at(12, 12).a, 255);
    EXPECT_EQ(c.at(5, 30).a, 0);
    EXPECT_EQ(c.at(50, 5).a, 0);
    EXPECT_EQ(c.at(95, 30).a, 0);
    EXPECT_EQ(c.at(50, 48).a, 0);
    // An erasing shape cuts a hole.
    ASSERT_TRUE(script.draw("-circle 50% 60% 5 #000", c, nullptr, *m_fonts, error)) << error;
    // The circle is centred on (50, 30) with radius 5, so this pixel loses its ink while (30, 30),
    // 20 pixels away, keeps it.
    EXPECT_EQ(c.at(50, 30).a, 0);
    EXPECT_EQ(c.at(30, 30).a, 255);
}

TEST_F(DrawOnCanvas, TextsComeFromTheLanguageAndFitTheirWidth) {
    assetgen::TextBook texts;
    std::string error;
    ASSERT_TRUE(texts.parse("word = A rather long caption\n", "t.txt", error));
    DrawScript script;
    Canvas c(120, 40);
    ASSERT_TRUE(script.draw("text @word 50% 50% 30 #000 w=90%", c, &texts, *m_fonts, error))
        << error;
    // Starts with an empty range, so that right stays -1 if no pixel has ink.
    int left = c.width(), right = -1;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            if (c.at(x, y).a > 0) left = std::min(left, x), right = std::max(right, x);
        }
    }
    ASSERT_GE(right, 0) << "nothing drawn";
    // 90% of 120 is 108 pixels, centred from 6 to 114. The limits allow for soft edges, and the
    // caption has to be drawn smaller than the size 30 asked for to stay inside them.
    EXPECT_GE(left, 5);
    EXPECT_LE(right, 114);
    // A missing key, an unknown operation and a bad length fail with a message.
    // Words that would overflow even at the smallest size are an error, not a clipped picture.
    for (const char* bad : {"text @nokey 50% 50% 20 #000", "blob 1 2 3", "circle 1 x 3 #000",
                            "text \"far too many words for ten pixels\" 5 5 9 #000"}) {
        Canvas d(10, 10);
        // Cleared so that the message checked below must come from this very call.
        error.clear();
        EXPECT_FALSE(script.draw(bad, d, &texts, *m_fonts, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
