/*
 * Tests a strip of two pictures laid end to end that scrolls, wraps, speeds up for a time and can
 * be given new images. The fixture writes one wide and one tall picture and adds a strip to the
 * scene; each test steps the engine by fixed frames, then reads the pictures' positions or the
 * scheduler's time scale. That scale belongs to the director as a whole, so it is set back to 1
 * after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/scenery/CBackgroundControl.h"
#include "game/ui/UiTestFixture.h"

namespace {

class CBackgroundControlTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        writeSolidPng("wide.png", 480, 100, {0, 0, 255, 255});
        writeSolidPng("tall.png", 40, 800, {0, 0, 255, 255});
    }
    // Normal speed comes back first, so a test that stops in the middle of a speed-up hands on no
    // faster clock.
    void TearDown() override {
        timeScale(1.f);
        UiTest::TearDown();
    }
    CBackgroundControl* strip(const std::string& image, int direction) {
        CBackgroundControl* made = CBackgroundControl::create(image, image, direction);
        EXPECT_TRUE(made);
        scene->addChild(made);
        return made;
    }
    static float timeScale() { return director()->getScheduler()->getTimeScale(); }
    static void timeScale(float scale) { director()->getScheduler()->setTimeScale(scale); }
};

TEST_F(CBackgroundControlTest, AStripScrollingLeftNeverShowsAGap) {
    CBackgroundControl* line = strip("wide.png", CBackgroundControl::kLeft);
    EXPECT_FLOAT_EQ(line->getContentSize().width, 960.f);
    line->setMoveSpeed(150);
    frames(5);
    EXPECT_FLOAT_EQ(line->getFirst()->getPositionX(), 240.f) << "still until started";

    line->start();
    // At 150 points a second a 0.05 s frame moves 7.5 points, so 32 frames bring the first picture
    // from 240 to 0.
    frames(32);
    EXPECT_NEAR(line->getFirst()->getPositionX(), 0.f, 1e-3);
    bool jumped = false;
    // 200 more frames cover 1500 points, more than both widths together (960), so each picture has
    // to wrap at least once.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        const float a = line->getFirst()->getPositionX();
        const float b = line->getSecond()->getPositionX();
        // Together the two pictures cover the window from its left edge to its right.
        EXPECT_LE(std::min(a, b) - 240.f, 0.f);
        EXPECT_GE(std::max(a, b) + 240.f, 480.f);
        EXPECT_NEAR(std::abs(a - b), 480.f, 1e-2) << "edge to edge";
        if (a > b) jumped = true;
    }
    EXPECT_TRUE(jumped);

    line->stop();
    const float stoppedAt = line->getFirst()->getPositionX();
    frames(10);
    EXPECT_FLOAT_EQ(line->getFirst()->getPositionX(), stoppedAt);
}

TEST_F(CBackgroundControlTest, OnAPortraitWindowTheStripScrollsDownAndWrapsAtItsOwnHeight) {
    CBackgroundControl* line = strip("tall.png", CBackgroundControl::kFromWindow);
    EXPECT_EQ(line->getDirection(), CBackgroundControl::kDown);
    EXPECT_FLOAT_EQ(line->getFirst()->getPositionY(), 400.f);
    EXPECT_FLOAT_EQ(line->getSecond()->getPositionY(), 1200.f);
    line->setMoveSpeed(400);
    line->start();
    // 820 points down: the first picture has left below and stands on top of the second.
    frames(41);
    // At 20 points a frame the second goes from 1200 to 380; the first would be at -420 and is
    // moved up by both heights, 1600, to 1180.
    EXPECT_NEAR(line->getSecond()->getPositionY(), 380.f, 1e-2);
    EXPECT_NEAR(line->getFirst()->getPositionY(), 1180.f, 1e-2);
    EXPECT_FLOAT_EQ(line->getFirst()->getPositionX(), 240.f);
}

TEST_F(CBackgroundControlTest, ASpeedUpLastsItsRealTimeThenRunsTheEndCallOnce) {
    CBackgroundControl* line = strip("wide.png", CBackgroundControl::kLeft);
    int ended = 0;
    float scaleAtEnd = 0.f;
    line->setSpeedUpEndCall(tf::CallFunc::create([&] {
        ++ended;
        scaleAtEnd = timeScale();
    }));
    line->speedUpByTime(2.f, 3.f);
    EXPECT_FLOAT_EQ(timeScale(), 3.f);
    // Two real seconds are forty frames of 0.05 s.
    frames(39);
    // Counted in scaled time, 0.15 s a frame, the speed-up would already have ended at the
    // fourteenth frame.
    EXPECT_FLOAT_EQ(timeScale(), 3.f);
    EXPECT_EQ(ended, 0);
    frames(1);
    EXPECT_EQ(ended, 1);
    EXPECT_FLOAT_EQ(scaleAtEnd, 3.f) << "the call runs before normal speed comes back";
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    frames(100);
    EXPECT_EQ(ended, 1);
}

TEST_F(CBackgroundControlTest, LeavingTheScreenDuringASpeedUpRestoresNormalSpeedAtOnce) {
    CBackgroundControl* line = strip("wide.png", CBackgroundControl::kLeft);
    int ended = 0;
    line->setSpeedUpEndCall(tf::CallFunc::create([&] { ++ended; }));
    line->speedUpByTime(2.f, 2.f);
    frames(5);
    // The scale slows or speeds everything the scheduler runs, so it may not outlast the strip.
    // The unfinished speed-up drops its end call too.
    line->removeFromParent();
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
    frames(100);
    EXPECT_EQ(ended, 0);
}

TEST_F(CBackgroundControlTest, NewImagesAreLaidOutAgainAndBothPicturesMirror) {
    CBackgroundControl* line = strip("wide.png", CBackgroundControl::kDown);
    // The wide picture is 100 high and the new one 800, so the pair becomes 1600 and the second is
    // centred at 800 + 400.
    line->setImage("tall.png", "tall.png");
    EXPECT_FLOAT_EQ(line->getContentSize().height, 1600.f);
    EXPECT_FLOAT_EQ(line->getSecond()->getPositionY(), 1200.f);
    line->setFlipedX(true);
    EXPECT_TRUE(line->getFirst()->isFlippedX());
    EXPECT_TRUE(line->getSecond()->isFlippedX());
}

}  // namespace
