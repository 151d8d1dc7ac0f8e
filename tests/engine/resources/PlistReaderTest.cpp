/*
 * Checks how property-list text becomes a tree of values. Two helpers parse a string to a value of
 * whatever kind or to a map; the tests cover the conversion of the value kinds, a root without the
 * plist element, duplicate keys, and documents that must be turned down. Rejection covers the
 * whole document: one fault deep inside gives a null value or an empty map, not a partial tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/PlistReader.h"

namespace {

tf::Value parse(const std::string& text) {
    return tf::PlistReader::parse(text.data(), text.size(), "test");
}

tf::ValueMap parseMap(const std::string& text) {
    return tf::PlistReader::parseMap(text.data(), text.size(), "test");
}

TEST(PlistReaderTest, ReadsEveryValueKindOfASpriteSheetLikeDocument) {
    const tf::ValueMap root = parseMap(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>bk_t_57.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{60,30}}</string>
            <key>rotated</key><false/>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer> 2 </integer>
        <key>size</key><string>{256,128}</string>
    </dict>
    <key>flags</key><array><true/><false/><real>-1.5e1</real><integer>-7</integer></array>
    <key>when</key><date>2024-01-02T03:04:05Z</date>
    <key>blob</key><data>AAEC</data>
    <key>text</key><string>a &amp; b</string>
    <key>empty</key><string/>
    <key>mask</key><integer>4294967295</integer>
    <key>huge</key><integer>10000000000</integer>
</dict>
</plist>)");
    // at() throws for a missing key, so a lost entry fails the test instead of reading as a
    // default.
    const tf::ValueMap& frame = root.at("frames").asValueMap().at("bk_t_57.png").asValueMap();
    EXPECT_EQ(frame.at("frame").asString(), "{{2,4},{60,30}}");
    EXPECT_EQ(frame.at("rotated").getType(), tf::Value::Type::Bool);
    EXPECT_FALSE(frame.at("rotated").asBool());
    const tf::ValueMap& metadata = root.at("metadata").asValueMap();
    EXPECT_EQ(metadata.at("format").getType(), tf::Value::Type::Integer);
    // The spaces around the 2 in the document are ignored.
    EXPECT_EQ(metadata.at("format").asInt(), 2);

    const tf::ValueVector& flags = root.at("flags").asValueVector();
    // Stops the test here if the size is wrong, since the indexing below is unchecked.
    ASSERT_EQ(flags.size(), 4u);
    EXPECT_TRUE(flags[0].asBool());
    EXPECT_FALSE(flags[1].asBool());
    EXPECT_FLOAT_EQ(flags[2].asFloat(), -15.f);
    EXPECT_EQ(flags[3].asInt(), -7);

    // Dates and data blocks stay the text they were written as.
    EXPECT_EQ(root.at("when").asString(), "2024-01-02T03:04:05Z");
    EXPECT_EQ(root.at("blob").asString(), "AAEC");
    EXPECT_EQ(root.at("text").asString(), "a & b");
    EXPECT_EQ(root.at("empty").asString(), "");
    // 32-bit masks keep their bits; wider numbers are kept approximately.
    EXPECT_EQ(root.at("mask").asInt(), -1);
    // 10000000000 is more than the 4294967295 that fits in 32 bits, so it becomes a float, while
    // the mask above has all 32 bits set and reads as -1 when signed.
    EXPECT_EQ(root.at("huge").getType(), tf::Value::Type::Float);
    EXPECT_FLOAT_EQ(root.at("huge").asFloat(), 1e10f);
}

TEST(PlistReaderTest, AcceptsABareRootAndKeepsTheLastOfDuplicateKeys) {
    const tf::ValueMap root =
        parseMap("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>");
    EXPECT_EQ(root.at("a").asInt(), 2);
    const std::string array = "<plist><array/></plist>";
    EXPECT_TRUE(tf::PlistReader::parseVector(array.data(), array.size(), "test").empty());
    // An empty vector could also mean a rejected document; the type shows that the empty array was
    // accepted.
    EXPECT_EQ(parse(array).getType(), tf::Value::Type::Vector);
}

TEST(PlistReaderTest, MalformedDocumentsGiveNothing) {
    const std::vector<std::string> documents = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key>",                                   // cut short
        "<plist/>",                                                    // no value
        "<plist><dict><key>a</key></dict></plist>",                    // key without value
        "<plist><dict><string>a</string><true/></dict></plist>",       // value where a key belongs
        "<plist><dict><key>a</key><number>1</number></dict></plist>",  // unknown element
        "<plist><array><integer>12abc</integer></array></plist>",
        "<plist><array><integer></integer></array></plist>",
        "<plist><array><real>fast</real></array></plist>",
        "<plist><dict><key>deep</key><array><dict><key>x</key><foo/></dict></array></dict></plist>",
    };
    for (const std::string& document : documents) {
        // The last document is sound except for one unknown element three containers down, and
        // still gives nothing.
        EXPECT_TRUE(parse(document).isNull()) << document;
        EXPECT_TRUE(parseMap(document).empty()) << document;
    }
    // A valid document of the wrong kind is empty too.
    EXPECT_TRUE(parseMap("<plist><array><true/></array></plist>").empty());
}

TEST(PlistReaderTest, DeepNestingIsRejectedWithoutExhaustingTheStack) {
    std::string document;
    for (int i = 0; i < 5000; ++i) document += "<array>";
    // The tags are closed again, so the document is well formed and only its depth is a reason to
    // refuse it.
    for (int i = 0; i < 5000; ++i) document += "</array>";
    EXPECT_TRUE(parse(document).isNull());
}

}  // namespace
