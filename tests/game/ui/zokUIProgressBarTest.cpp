/*
 * Drives a progress bar through timed animations and direction changes, reading the result from
 * its percentage and from the progress timer inside it. Animations advance only as the test runs
 * frames, and a finished one calls its callback. The direction is expressed by two timer settings,
 * the midpoint and the change rate, and has to survive a change of picture.
 */
#include <gtest/gtest.h>

#include "engine/actions/CallFunc.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUIProgressBar.h"

using namespace tf;

namespace {

class zokUIProgressBarTest : public UiTest {};

TEST_F(zokUIProgressBarTest, AnimatingDownEmptiesTheBarInTimeThenCallsBackOnce) {
    zokUIProgressBar* bar = zokUIProgressBar::create("ProgressBar.png", "ProgressBar2.png");
    ASSERT_NE(bar->getBackgroundTimer(), nullptr);
    EXPECT_FLOAT_EQ(bar->getBackgroundTimer()->getPercentage(), 100.f);
    EXPECT_EQ(bar->getContentSize(), bar->getBackgroundTimer()->getContentSize());
    scene->addChild(bar);
    bar->setPercentage(100.f);
    // Both animations with a callback share this counter, so a value still at 1 at the end proves
    // that the replaced animation never called back.
    int calls = 0;
    bar->animToVal(1.0f, 0.f, CallFunc::create([&] { ++calls; }));
    // The window of 45 to 55 percent leaves room for a frame more or less at the start.
    frames(11);
    EXPECT_NEAR(bar->getPercentage(), 50.f, 5.f) << "half way";
    EXPECT_EQ(calls, 0);
    frames(12);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.f);
    EXPECT_EQ(calls, 1);
    frames(10);
    EXPECT_EQ(calls, 1);

    // A new animation replaces the one under way.
    bar->animFromValToVal(1.0f, 0.f, 100.f, CallFunc::create([&] { ++calls; }));
    frames(5);
    // This starts from wherever the five frames left the bar. The 30 frames that follow would also
    // have finished the replaced animation, so a surviving one would have moved the bar or raised
    // the counter.
    bar->animToVal(0.5f, 20.f);
    frames(30);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(zokUIProgressBarTest, DirectionChoosesWhereTheBarGrowsFrom) {
    zokUIProgressBar* bar = zokUIProgressBar::create("ProgressBar.png");
    EXPECT_EQ(bar->getBackgroundTimer(), nullptr);
    bar->setPercentage(40.f);
    // The midpoint is the edge that stays fixed and the rate picks the axis that grows. kFromLeft
    // and kFromBottom share the midpoint (0, 0), so only the rate tells them apart.
    struct Case {
        int direction;
        Vec2 midpoint, rate;
    } cases[] = {
        {zokUIProgressBar::kFromLeft, {0, 0}, {1, 0}},
        {zokUIProgressBar::kFromRight, {1, 0}, {1, 0}},
        {zokUIProgressBar::kFromTop, {0, 1}, {0, 1}},
        {zokUIProgressBar::kFromBottom, {0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        EXPECT_EQ(bar->getProgressTimer()->getMidpoint(), c.midpoint) << c.direction;
        EXPECT_EQ(bar->getProgressTimer()->getBarChangeRate(), c.rate) << c.direction;
        EXPECT_EQ(bar->getProgressTimer()->getType(), ProgressTimer::Type::BAR);
    }
    // The loop ended on kFromBottom, which is why the rate expected after the new picture is (0,
    // 1).
    bar->setProgress("ProgressBar2.png");
    EXPECT_EQ(bar->getProgressTimer()->getBarChangeRate(), Vec2(0, 1)) << "direction kept";
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40.f);
}

}  // namespace
