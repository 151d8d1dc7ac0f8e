/*
 * Checks the countdown's static helpers without a scene: the text for a time, its random flicker
 * while running, and the bar's colour for a percentage. Times below zero read as zero.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Random.h"
#include "game/climbing/CCountdownClock.h"

namespace {

TEST(CCountdownClockTest, TheLabelReadsMinutesSecondsAndHundredths) {
    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case c : {Case{30.f, "00:30:00"}, Case{75.5f, "01:15:50"}, Case{0.07f, "00:00:07"},
                         Case{0.f, "00:00:00"}, Case{-0.05f, "00:00:00"}})
        EXPECT_EQ(CCountdownClock::getDisplayStr(c.seconds, false), c.shown) << c.seconds;
}

TEST(CCountdownClockTest, TheRunningLabelFlickersByAtMostOneHundredth) {
    // With a fixed seed the sixty draws repeat from run to run. 12.5 s has 50 hundredths, so 49,
    // 50 and 51 pass, and at least one draw must differ from 50.
    tf::Random::seed(3);
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        const std::string shown = CCountdownClock::getDisplayStr(12.5f, true);
        ASSERT_EQ(shown.substr(0, 6), "00:12:");
        const int hundredths = std::atoi(shown.substr(6).c_str());
        EXPECT_LE(std::abs(hundredths - 50), 1);
        moved = moved || hundredths != 50;
    }
    EXPECT_TRUE(moved);
    // Below zero hundredths it wraps round instead of showing a minus.
    for (int i = 0; i < 20; ++i) EXPECT_NE(CCountdownClock::getDisplayStr(3.f, true).find('-'), 0u);
}

TEST(CCountdownClockTest, TheBarTurnsFromGreenToRedAsItEmpties) {
    struct Case {
        float percentage;
        tf::Color3B colour;
    };
    // 75 and 50 are tested on the boundary: 75 is still green while 74 is yellow, and 50 is still
    // yellow.
    for (const Case c :
         {Case{100.f, {24, 236, 60}}, Case{75.f, {24, 236, 60}}, Case{74.f, {250, 248, 10}},
          Case{50.f, {250, 248, 10}}, Case{30.f, {240, 180, 10}}, Case{10.f, {250, 31, 2}},
          Case{0.f, {250, 31, 2}}})
        EXPECT_EQ(CCountdownClock::barColour(c.percentage), c.colour) << c.percentage;
}

}  // namespace
