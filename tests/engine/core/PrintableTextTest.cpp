/*
 * Checks that control characters, backslashes and non-ASCII bytes come out as visible escapes and
 * that overlong text is cut.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/PrintableText.h"

namespace {

TEST(PrintableText, EscapesWhatATerminalWouldActOnAndCutsLongText) {
    struct Case {
        std::string text;
        size_t limit;
        std::string shown;
    };
    // The explicit length 7 keeps the zero byte, where a plain literal would end.
    const Case cases[] = {
        {"plain words", 80, "plain words"},
        {"a\nb\tc\\d", 80, "a\\nb\\tc\\\\d"},
        {std::string("\x1b[31m\0x", 7), 80, "\\x1b[31m\\x00x"},
        {"\xc3\xa9\x7f", 80, "\\xc3\\xa9\\x7f"},
        {"abcdef", 3, "abc..."},
        {"abc", 3, "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(tf::printableText(c.text, c.limit), c.shown) << c.shown;
}

}  // namespace
