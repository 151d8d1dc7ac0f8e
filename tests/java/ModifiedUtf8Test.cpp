#include <gtest/gtest.h>

#include <string>

#include "java/ModifiedUtf8.h"

namespace {

using tf::java::ModifiedUtf8;

TEST(ModifiedUtf8Test, TextCrossesBothWaysAndBrokenBytesBecomeReplacements) {
    using namespace std::string_literals;
    struct Case {
        std::string utf8;
        std::string modified;
        // What comes back; the same text unless the bytes were not text.
        std::string back;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"", "", ""},
        {"Classic 25", "Classic 25", "Classic 25"},
        {"ñ é 中", "ñ é 中", "ñ é 中"},
        {"a\0b"s,
         "a\xC0\x80"
         "b",
         "a\0b"s},
        // U+1F3B9 as its two UTF-16 halves, D83C and DFB9.
        {"\xF0\x9F\x8E\xB9", "\xED\xA0\xBC\xED\xBE\xB9", "\xF0\x9F\x8E\xB9"},
        {"\xFF"
         "a",
         replacement + "a", replacement + "a"},
        // An overlong slash, a lone half of a pair, a cut-off character.
        {"\xC0\xAF", replacement + replacement, replacement + replacement},
        {"\xED\xA0\xBC", replacement + replacement + replacement,
         replacement + replacement + replacement},
        {"x\xE4\xB8", "x" + replacement + replacement, "x" + replacement + replacement},
    };
    for (const Case& c : cases) {
        const std::string modified = ModifiedUtf8::fromUtf8(c.utf8);
        EXPECT_EQ(modified, c.modified) << c.utf8;
        EXPECT_EQ(modified.find('\0'), std::string::npos) << c.utf8;
        EXPECT_EQ(ModifiedUtf8::toUtf8(modified), c.back) << c.utf8;
    }
}

TEST(ModifiedUtf8Test, HalvesOfPairsFromJavaThatDoNotPairUpBecomeReplacements) {
    const std::string replacement = "\xEF\xBF\xBD";
    // A high half followed by a letter, and a low half on its own.
    EXPECT_EQ(ModifiedUtf8::toUtf8("\xED\xA0\xBC"
                                   "a"),
              replacement + "a");
    EXPECT_EQ(ModifiedUtf8::toUtf8("\xED\xBE\xB9"), replacement);
    EXPECT_EQ(ModifiedUtf8::toUtf8("\x80"), replacement);
}

}  // namespace
