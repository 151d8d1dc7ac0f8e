/*
 * Checks how a Value converts between types. One table gives the bool, int, float and string
 * readings expected of each input, and a single loop puts every row through all four conversions,
 * so a new rule needs only a new row. A second test nests containers in a Value, copies it and
 * reads it back, also through accessors of the wrong type.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/resources/Value.h"

namespace {

TEST(ValueTest, ConvertsBetweenScalarTypes) {
    struct Case {
        tf::Value value;
        bool asBool;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Fractions are cut towards zero (-2.75 gives -2) and a float too big for an int stops at its
    // maximum. Text is read as a number, so "true" is true as a bool yet 0 as an int.
    const std::vector<Case> cases = {
        {tf::Value(), false, 0, 0.f, ""},
        {tf::Value(true), true, 1, 1.f, "true"},
        {tf::Value(false), false, 0, 0.f, "false"},
        {tf::Value(-12), true, -12, -12.f, "-12"},
        {tf::Value(0), false, 0, 0.f, "0"},
        {tf::Value(2.75f), true, 2, 2.75f, "2.75"},
        {tf::Value(-2.75), true, -2, -2.75f, "-2.75"},
        {tf::Value(1e20f), true, std::numeric_limits<int>::max(), 1e20f, "1e+20"},
        {tf::Value("12"), true, 12, 12.f, "12"},
        {tf::Value(" 3.5 "), true, 3, 3.5f, " 3.5 "},
        {tf::Value("+4"), true, 4, 4.f, "+4"},
        {tf::Value("0"), false, 0, 0.f, "0"},
        {tf::Value("true"), true, 0, 0.f, "true"},
        {tf::Value("false"), false, 0, 0.f, "false"},
        {tf::Value("abc"), false, 0, 0.f, "abc"},
        {tf::Value("nan"), true, 0, std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases) {
        const std::string name = c.value.asString();
        EXPECT_EQ(c.value.asBool(), c.asBool) << name;
        EXPECT_EQ(c.value.asInt(), c.asInt) << name;
        // NaN is the one value that differs from itself, and EXPECT_FLOAT_EQ would fail even with
        // NaN on both sides.
        if (c.asFloat != c.asFloat) {
            EXPECT_NE(c.value.asFloat(), c.value.asFloat()) << name;
        } else {
            EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat) << name;
        }
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, ContainersAreSharedOnCopyAndEmptyForOtherTypes) {
    tf::ValueMap map;
    map["list"] = tf::Value(tf::ValueVector{tf::Value(1), tf::Value("two")});
    const tf::Value value(map);
    // A copy is what is tested: it shares the map.
    const tf::Value copy = value;  // NOLINT(performance-unnecessary-copy-initialization)
    // Comparing addresses proves sharing; an equal but separate map would fail here.
    EXPECT_EQ(&copy.asValueMap(), &value.asValueMap());
    EXPECT_EQ(value.getType(), tf::Value::Type::Map);
    EXPECT_EQ(value.asValueMap().at("list").asValueVector().at(1).asString(), "two");
    EXPECT_TRUE(value.asValueVector().empty());
    EXPECT_TRUE(tf::Value(3).asValueMap().empty());
    EXPECT_EQ(value.asString(), "");
    EXPECT_EQ(value.asInt(), 0);
}

}  // namespace
