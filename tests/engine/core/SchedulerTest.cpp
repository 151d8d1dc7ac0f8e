/*
 * Steps a scheduler by hand and checks when its timers and per-frame updates run. The fixture's
 * clock is moved on before the scheduler is stepped, so a recorded time is the end of the frame in
 * which the callback ran. Steps of 0.25 s are exact in binary, which lets those times be compared
 * with plain equality. Targets are just addresses that tell owners apart, and string keys tell the
 * timers of one target apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

// A bare scheduler stepped by hand, recording the time at which each callback ran.
class SchedulerTest : public ::testing::Test {
  protected:
    Scheduler scheduler;
    double now = 0.0;
    int targetA = 0, targetB = 0;

    // The clock moves before the update, so a callback in the first 0.25 s step records 0.25, not
    // 0.
    void advance(float dt, int count) {
        for (int i = 0; i < count; ++i) {
            now += dt;
            scheduler.update(dt);
        }
    }
    Scheduler::Callback recordInto(std::vector<double>& times) {
        return [this, &times](float) { times.push_back(now); };
    }
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayFireAtTheirTimes) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<double> expected;  // within 3 s, stepped by 0.25 s
    };
    // A repeat count comes on top of the first run: 4 repeats make five runs. With a delay the
    // first run comes at the delay itself, without one after a full interval. At 0.1 s the first
    // frame covers two due times (0.1, 0.2) and the second covers three (0.3 to 0.5), all recorded
    // at the frame's end.
    const Case cases[] = {
        {"every second", 1.f, Scheduler::REPEAT_FOREVER, 0.f, {1.0, 2.0, 3.0}},
        {"twice more after a delay", 1.f, 2, 0.5f, {0.5, 1.5, 2.5}},
        {"once after 0.75 s", 0.f, 0, 0.75f, {0.75}},
        {"every frame from 2.5 s, three runs", 0.f, 2, 2.5f, {2.5, 2.75, 3.0}},
        {"interval shorter than a frame", 0.1f, 4, 0.f, {0.25, 0.25, 0.5, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> times;
        now = 0.0;
        scheduler.schedule(recordInto(times), &targetA, c.interval, c.repeat, c.delay, "k");
        advance(0.25f, 12);
        EXPECT_EQ(times, c.expected);
        scheduler.unscheduleAll();
    }
}

TEST_F(SchedulerTest, OddFrameStepsKeepTheirTimingOverManyFrames) {
    // The step scripts use: 30 frames of 0.016667 s make half a second, not 31.
    std::vector<double> times;
    scheduler.schedule(recordInto(times), &targetA, 0.5f, "half");
    for (int frame = 1; frame <= 600; ++frame) {
        scheduler.update(0.016667f);
        // Integer division gives the runs due so far: 0 at frame 29, 1 at frame 30, 20 at frame
        // 600. The first mismatch ends the loop, so a drift reports one failure instead of
        // hundreds.
        if (times.size() == static_cast<size_t>(frame / 30)) continue;
        ADD_FAILURE() << "frame " << frame << " has " << times.size() << " runs";
        break;
    }
    EXPECT_EQ(times.size(), 20u);
}

TEST_F(SchedulerTest, AHugeStepRunsAFewPeriodsAndKeepsThePhase) {
    std::vector<double> times;
    scheduler.schedule(recordInto(times), &targetA, 0.01f, "often");
    // About 1e10 periods of 0.01 s fall due in this one step; running each of them would stall the
    // test, so a small bounded number is expected.
    scheduler.update(1e8f);
    EXPECT_GE(times.size(), 2u);
    EXPECT_LE(times.size(), 100u);
    // The timer goes on at its own pace afterwards.
    times.clear();
    advance(0.1f, 10);
    EXPECT_NEAR(static_cast<double>(times.size()), 100.0, 2.0);
}

TEST_F(SchedulerTest, TimeScaleMultipliesWhatEveryoneSees) {
    std::vector<double> times;
    float updateDt = 0.f;
    scheduler.schedule(recordInto(times), &targetA, 1.f, "k");
    scheduler.scheduleUpdate(&targetB, 0, [&](float dt) { updateDt = dt; });
    scheduler.setTimeScale(2.f);
    advance(0.25f, 4);
    // One second of steps counts as two, so the 1 s timer runs at 0.5 and 1.0 on the unscaled
    // clock, and the update gets 0.25 * 2 = 0.5.
    EXPECT_EQ(times, (std::vector<double>{0.5, 1.0}));
    EXPECT_FLOAT_EQ(updateDt, 0.5f);
}

TEST_F(SchedulerTest, PausedTargetsNeitherFireNorCountTime) {
    std::vector<double> a, b;
    scheduler.schedule(recordInto(a), &targetA, 1.f, "k");
    scheduler.schedule(recordInto(b), &targetB, 1.f, "k");
    int updates = 0;
    scheduler.scheduleUpdate(&targetA, 0, [&](float) { ++updates; });
    advance(0.25f, 2);
    scheduler.pauseTarget(&targetA);
    EXPECT_TRUE(scheduler.isTargetPaused(&targetA));
    advance(0.25f, 4);
    scheduler.resumeTarget(&targetA);
    advance(0.25f, 4);
    // A has counted 0.5 s when it is paused and needs another 0.5 s after the resume at 1.5, which
    // gives 2.0. Its update ran in the 2 + 4 unpaused frames.
    EXPECT_EQ(a, (std::vector<double>{2.0}));  // a second of its own time, 1 s late
    EXPECT_EQ(b, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(updates, 6);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalBeforeTimers) {
    std::vector<std::string> order;
    int c = 0;
    scheduler.schedule([&](float) { order.push_back("timer"); }, &c, 0.f, "t");
    scheduler.scheduleUpdate(&targetA, 5, [&](float) { order.push_back("A5"); });
    scheduler.scheduleUpdate(&targetB, -1, [&](float) { order.push_back("B-1"); });
    scheduler.scheduleUpdate(&c, 5, [&](float) { order.push_back("C5"); });
    scheduler.update(0.25f);
    // Lower numbers go first; A and C share priority 5 and keep the order in which they were
    // added. The timer was added before them all and still runs last.
    EXPECT_EQ(order, (std::vector<std::string>{"B-1", "A5", "C5", "timer"}));
    // Scheduling an update again replaces it, priority included.
    order.clear();
    scheduler.scheduleUpdate(&targetA, -5, [&](float) { order.push_back("A-5"); });
    scheduler.update(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"A-5", "B-1", "C5", "timer"}));
}

TEST_F(SchedulerTest, CallbacksMayChangeTheScheduleDuringAnUpdate) {
    std::vector<std::string> order;
    // A timer that unschedules itself and one after it: neither runs again.
    scheduler.schedule(
        [&](float) {
            order.push_back("first");
            scheduler.unschedule("first", &targetA);
            scheduler.unschedule("second", &targetA);
        },
        &targetA, 0.f, "first");
    scheduler.schedule([&](float) { order.push_back("second"); }, &targetA, 0.f, "second");
    // What a per-frame update or a timer schedules starts counting on the next frame.
    scheduler.scheduleUpdate(&targetB, 0, [&](float) {
        if (!scheduler.isScheduled("late", &targetB))
            scheduler.schedule([&](float) { order.push_back("late"); }, &targetB, 0.f, "late");
        if (!scheduler.isUpdateScheduled(&targetA))
            scheduler.scheduleUpdate(&targetA, -10, [&](float) { order.push_back("updA"); });
    });
    // B's update runs before the timers of this frame, yet the "late" timer it adds must wait;
    // "second" is gone before its turn.
    scheduler.update(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    order.clear();
    scheduler.update(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"updA", "late"}));

    // Scheduling a used key again replaces that timer.
    std::vector<double> times;
    scheduler.schedule(recordInto(times), &targetB, 0.f, "late");
    order.clear();
    scheduler.update(0.25f);
    EXPECT_EQ(order, (std::vector<std::string>{"updA"}));
    EXPECT_EQ(times.size(), 1u);
}

TEST_F(SchedulerTest, UnschedulingForgetsATargetCompletely) {
    std::vector<double> times;
    int updates = 0;
    scheduler.schedule(recordInto(times), &targetA, 0.f, "a");
    scheduler.schedule(recordInto(times), &targetA, 0.f, "b");
    scheduler.scheduleUpdate(&targetA, 0, [&](float) { ++updates; });
    scheduler.unscheduleAllTimersForTarget(&targetA);
    EXPECT_TRUE(scheduler.isUpdateScheduled(&targetA));
    scheduler.update(0.25f);
    EXPECT_TRUE(times.empty());
    EXPECT_EQ(updates, 1);

    // The pause state has to go with the target, or a later object at the same address would start
    // out paused.
    scheduler.pauseTarget(&targetA);
    scheduler.unscheduleAllForTarget(&targetA);
    EXPECT_FALSE(scheduler.isUpdateScheduled(&targetA));
    EXPECT_FALSE(scheduler.isTargetPaused(&targetA));
    // A finished one-shot timer is no longer scheduled.
    scheduler.scheduleOnce(recordInto(times), &targetB, 0.25f, "once");
    scheduler.update(0.25f);
    EXPECT_FALSE(scheduler.isScheduled("once", &targetB));
    EXPECT_EQ(times.size(), 1u);
}

}  // namespace
