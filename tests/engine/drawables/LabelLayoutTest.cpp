/*
 * Checks line breaking, line placement and UTF-8 decoding of label text without a font. A
 * measuring function that gives 10 points per code point takes the font's place, so the expected
 * breaks and origins can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/scene/LabelLayout.h"

namespace tf {
namespace {

// Every code point is 10 points wide.
float tenPerCharacter(std::string_view text) {
    float width = 0.f;
    // decodeUtf8 moves pos forward through its reference; the loop ends only because each call
    // consumes at least one byte.
    for (size_t pos = 0; pos < text.size();) {
        LabelLayout::decodeUtf8(text, pos);
        width += 10.f;
    }
    return width;
}

TEST(LabelLayout, WrapsAtSpacesBreaksLongWordsAndKeepsCodePointsWhole) {
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // A width of 0 turns wrapping off and leaves only the line breaks in the text. A line may fill
    // the width exactly: 11 characters need 110. The space at a break is dropped. With two-byte
    // characters a width of 20 still holds two characters, that is four bytes.
    const Case cases[] = {
        {"hello world", 0, {"hello world"}},
        {"hello world", 60, {"hello", "world"}},
        {"hello world", 110, {"hello world"}},
        {"a b c d", 30, {"a b", "c d"}},
        {"abcdefghij", 40, {"abcd", "efgh", "ij"}},
        {"go abcdefghij", 40, {"go", "abcd", "efgh", "ij"}},
        {"one\ntwo three", 0, {"one", "two three"}},
        {"one\r\n\ntwo", 0, {"one", "", "two"}},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         20,
         {"\xc3\xa9\xc3\xa9", "\xc3\xa9\xc3\xa9", "\xc3\xa9"}},
        {"x", 5, {"x"}},  // narrower than one character: still one per line
        {"", 50, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelLayout::wrap(c.text, c.width, tenPerCharacter), c.lines) << c.text;
}

TEST(LabelLayout, PlacesLinesByAlignmentInTheBoxOrAroundTheText) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Size box;
        Vec2 first, second;
        Size size;
    };
    // "abcde fg" in lines of 5 and 2 characters, 20 points high each.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, {60, 100}, {0, 80}, {0, 60}, {60, 100}},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, {60, 100}, {5, 50}, {20, 30}, {60, 100}},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, {60, 100}, {10, 20}, {40, 0}, {60, 100}},
        {TextHAlignment::RIGHT, TextVAlignment::TOP, {60, 0}, {10, 20}, {40, 0}, {60, 40}},
    };
    // An origin is the lower left corner of its line, with y upwards. Centred, the lines of 50 and
    // 20 start at (60 - 50) / 2 = 5 and (60 - 20) / 2 = 20, and the 40 points of text leave 30
    // below. A box height of 0 takes the text's own 40.
    for (const Case& c : cases) {
        LabelLayout::Result r =
            LabelLayout::layout("abcde fg", c.box, 20, c.h, c.v, tenPerCharacter);
        ASSERT_EQ(r.lines.size(), 2u);
        EXPECT_EQ(r.lines[0].origin, c.first) << int(c.h) << " " << int(c.v);
        EXPECT_EQ(r.lines[1].origin, c.second) << int(c.h) << " " << int(c.v);
        EXPECT_EQ(r.lines[1].width, 20.f);
        EXPECT_EQ(r.size, c.size);
    }
    // Without a box the size is the text's own extent.
    LabelLayout::Result free = LabelLayout::layout(
        "ab\nabcd", Size::ZERO, 15, TextHAlignment::CENTER, TextVAlignment::TOP, tenPerCharacter);
    EXPECT_EQ(free.size, Size(40, 30));
    EXPECT_EQ(free.lines[0].origin, Vec2(10, 15));
}

TEST(LabelLayout, DecodesUtf8AndReplacesMalformedBytesOneAtATime) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> codePoints;
    };
    // After a malformed sequence only one byte is skipped, so a three-byte character cut after two
    // bytes gives two replacements. The last string is split because the letter a would otherwise
    // be read as part of the hex escape.
    const Case cases[] = {
        {"A\xc3\xa9", {'A', 0xE9}},
        {"\xe2\x82\xac", {0x20AC}},
        {"\xf0\x9f\x8e\xb9", {0x1F3B9}},
        {"\xc3", {0xFFFD}},  // cut short at the end
        {"\xe2\x82", {0xFFFD, 0xFFFD}},
        {"\xc0\xaf", {0xFFFD, 0xFFFD}},              // overlong
        {"\xed\xa0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xff"
         "a",
         {0xFFFD, 'a'}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out;
        for (size_t pos = 0; pos < c.bytes.size();)
            out.push_back(LabelLayout::decodeUtf8(c.bytes, pos));
        EXPECT_EQ(out, c.codePoints) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
}  // namespace tf
