/*
 * Drives the two-runner jumping mode with taps on either half of the screen and reads the runners'
 * positions back. The big runner may be on either side and jumps higher than the small one, so the
 * helpers ask the mode which side it is on before choosing a tap or an expected height. Tests that
 * need moving runners begin with start(), whose first tap sets them off; the speed test skips it
 * to see them stand still.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/CJumpMode.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"

namespace {

class CJumpModeTest : public ModeTest {
  protected:
    // Shown, with the first tap (which sends the runners off) made.
    CJumpMode* start() {
        CJumpMode* mode = show(CJumpMode::create());
        tap(240.f, 600.f);
        return mode;
    }
    static float gapBetween(const CJumpMode* mode) {
        return std::fabs(mode->getBigFigure()->getPositionX() -
                         mode->getSmallFigure()->getPositionX());
    }
    // The side the big runner is on: a tap there makes it jump.
    static float bigSideX(const CJumpMode* mode) {
        return mode->getLeftFigure() == mode->getBigFigure() ? 100.f : 380.f;
    }
    // Height of the runner's lower edge above the line: half the sprite's height is taken off
    // because its position is its centre. Standing gives 0.
    static float lift(const tf::Sprite* runner, const CJumpMode* mode) {
        return runner->getPositionY() - mode->getLineY() - runner->getContentSize().height * 0.5f;
    }
};

TEST_F(CJumpModeTest, EachSideJumpsOncePerCrossingAndEveryTapPlaysANote) {
    struct Case {
        const char* what;
        std::vector<float> taps;
        bool leftJumps, rightJumps;
    };
    const Case cases[] = {
        {"two taps on the left", {100.f, 120.f}, true, false},
        {"one on each side", {380.f, 100.f}, true, true},
        {"three on the right", {380.f, 400.f, 470.f}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CJumpMode* mode = start();
        // Counted from here so that the tap made by start() is left out.
        const unsigned notes = notesPlayed();
        for (const float x : c.taps) tap(x, 600.f);
        EXPECT_EQ(notesPlayed() - notes, c.taps.size());
        frames(6);  // the top of a jump
        // The big runner rises 113 points and the small one 56.3. A second tap on the same side
        // must leave these heights unchanged, since it plays a note but adds no jump.
        const float bigHeight = mode->getLeftFigure() == mode->getBigFigure() ? 113.f : 56.3f;
        EXPECT_NEAR(lift(mode->getLeftFigure(), mode), c.leftJumps ? bigHeight : 0.f, 1.f);
        const float rightHeight = bigHeight == 113.f ? 56.3f : 113.f;
        EXPECT_NEAR(lift(mode->getRightFigure(), mode), c.rightJumps ? rightHeight : 0.f, 1.f);
        frames(6);
        EXPECT_NEAR(lift(mode->getLeftFigure(), mode), 0.f, 0.01f) << "back on the line";
        director()->popScene();
        frames(1);
    }
}

TEST_F(CJumpModeTest, EveryCrossingIsFasterUpToTheTopSpeed) {
    CJumpMode* mode = show(CJumpMode::create());
    EXPECT_FLOAT_EQ(mode->getSpeed(), CJumpMode::kStartSpeed) << "still before the first tap";
    frames(20);
    EXPECT_FALSE(mode->getStarted());
    for (int crossing = 1; crossing <= 14; ++crossing) {
        // Called directly, so no runner has to survive 14 crossings. The speed goes 320, 340 and
        // so on, reaches 500 at the tenth and stays there.
        mode->onNewRound();
        EXPECT_FLOAT_EQ(mode->getSpeed(), std::min(300.f + 20.f * crossing, 500.f)) << crossing;
    }
}

TEST_F(CJumpModeTest, TheBigRunnerJumpingInTimeClearsTheSmallOneAndTheCrossingCounts) {
    CJumpMode* mode = start();
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_15"), 1);
    EXPECT_FALSE(mode->getTipPanel()->isVisible());
    EXPECT_EQ(mode->getScoreLabel()->getString(), "0");
    int jumped = 0;
    float lastGap = gapBetween(mode);
    for (int i = 0; i < 2000 && mode->getScoreLabel()->getString() != "4" && !mode->getIsOver();
         ++i) {
        // The big runner is highest 0.3 s after the tap: the two should meet then.
        const float gap = gapBetween(mode);
        // The gap also grows after the runners pass each other, so a tap is due only while it
        // shrinks and they are not yet within 57 points.
        const bool closing = gap < lastGap && gap > 57.f;
        // The distance scales with speed (195 points at 300, 247 at 380), which keeps the lead
        // time the same as the runners get faster. Requiring a lift of 0 stops a second tap during
        // the jump.
        if (closing && gap <= 0.65f * mode->getSpeed() && lift(mode->getBigFigure(), mode) == 0.f) {
            tap(bigSideX(mode), 600.f);
            ++jumped;
        }
        lastGap = gap;
        frames(1);
    }
    ASSERT_FALSE(mode->getIsOver());
    EXPECT_EQ(jumped, 4) << "one jump a crossing";
    // Four crossings at 20 each on top of 300.
    EXPECT_FLOAT_EQ(mode->getSpeed(), 400.f);
}

TEST_F(CJumpModeTest, RunnersThatTouchEndTheGameWithTheCrossingsCompleted) {
    CJumpMode* mode = start();
    // Nobody jumps, so the runners meet on their first crossing and the result below shows 0.
    for (int i = 0; i < 200 && !mode->getIsOver(); ++i) frames(1);
    ASSERT_TRUE(mode->getIsOver());
    EXPECT_FALSE(mode->getSmallFigure()->isVisible());
    const unsigned notes = notesPlayed();
    tap(100.f, 600.f);
    EXPECT_EQ(notesPlayed(), notes) << "no taps after the touch";
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 15);
    EXPECT_EQ(result->getScoreLabel()->getString(), "0");
}

}  // namespace
