/*
 * Plays the classic race with taps and counted frames, and checks its progress colours, clock,
 * finish, failure and scrolling. startClassic() sets the length and speed before the scene is
 * shown, and hitNext() plays one row and waits for the board to come to rest. Tests that need taps
 * closer together, or a look at the state straight after a tap, tap the row themselves. Outcomes
 * are read from the mode and its board, then from the result scene and the stored best.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/modes/CClassicNormal.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

// In order of progress, one colour for each quarter of the race; the tests refer to them by index.
const tf::Color3B kColours[] = {{250, 31, 2}, {240, 180, 10}, {250, 248, 10}, {24, 236, 60}};

class CClassicNormalTest : public ModeTest {
  protected:
    CClassicNormal* startClassic(unsigned rows) {
        CClassicNormal* mode = CClassicNormal::create();
        // Both values go in between create() and show(), so they are in place when the scene
        // starts.
        mode->m_targetRows = rows;
        mode->m_startSpeed = CClassicNormal::kStartSpeed;
        return show(mode);
    }
    // Taps the target of the row the game expects and lets the board scroll it away.
    static void hitNext(CClassicNormal* mode) {
        CColorRow* row = mode->getCurRow();
        // A fatal assertion leaves only this helper, not the test that called it, which is why
        // callers in a loop check HasFatalFailure() afterwards.
        ASSERT_TRUE(row);
        tapTile(row, row->getTargetPos());
        frames(1);
        // The wait ends when the board stops, and the limit of 30 frames keeps a board that never
        // stops from hanging the test.
        for (int i = 0; i < 30 && mode->getBoard() && mode->getBoard()->isGameRunning(); ++i)
            frames(1);
    }
    static tf::Color3B fillColour(CClassicNormal* mode) {
        return mode->getProgressBar()->getProgressTimer()->getColor();
    }
};

TEST_F(CClassicNormalTest, ProgressColourFollowsThePercentageBeforeEachHit) {
    struct Case {
        float percentage;
        int entry;
    };
    // A quarter includes its lower edge: 24.99 still gives entry 0 and 25 gives entry 1. Values
    // outside the quarters are held at the ends, so 100 stays on entry 3 and -3 on entry 0.
    for (const Case& c : {Case{0.f, 0}, Case{24.99f, 0}, Case{25.f, 1}, Case{49.9f, 1},
                          Case{50.f, 2}, Case{75.f, 3}, Case{100.f, 3}, Case{-3.f, 0}}) {
        const tf::Color3B colour = CClassicNormal::progressColor(c.percentage);
        EXPECT_EQ(colour, kColours[c.entry]) << c.percentage;
    }

    // Over 25 rows each hit adds 4 %: hits 1-7, 8-13, 14-19 and 20-25 show the four colours.
    CClassicNormal* mode = startClassic(25);
    for (int hit = 1; hit <= 25; ++hit) {
        if (hit < 25) {
            hitNext(mode);
            if (::testing::Test::HasFatalFailure()) return;
            EXPECT_NEAR(mode->getProgressBar()->getPercentage(), hit * 4.f, 1e-3f);
        } else {
            // The last hit: look before the result screen takes the game's place.
            CColorRow* row = mode->getCurRow();
            tapTile(row, row->getTargetPos());
        }
        // The colour comes from the percentage before the hit. Hit 7 is made at 6 x 4 = 24 % and
        // keeps entry 0, while hit 8 is made at 28 % and gets entry 1. In the same way hit 14 is
        // made at 52 % and hit 20 at 76 %.
        const int entry = hit <= 7 ? 0 : hit <= 13 ? 1 : hit <= 19 ? 2 : 3;
        EXPECT_EQ(fillColour(mode), kColours[entry]) << "hit " << hit;
    }
}

TEST_F(CClassicNormalTest, LastHitSucceedsOnTheNextFrameAndHandsOverTheExactTime) {
    const int playsBefore = GameData::getInstance()->getPlayTimes("playMode_00");
    CClassicNormal* mode = startClassic(25);
    // The play is counted when the game starts, not when it ends. Comparing with the earlier count
    // keeps the check independent of plays already stored.
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_00"), playsBefore + 1);

    for (int hit = 1; hit < 25; ++hit) {
        hitNext(mode);
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_FALSE(mode->getIsGameOver());
    CColorRow* last = mode->getCurRow();
    ASSERT_TRUE(last);
    // Rows are numbered from 0, so the 25th and last row to hit is number 24.
    EXPECT_EQ(last->m_rowNumber, 24);
    // Rows past the finish are blue and cannot be touched.
    CColorRow* beyond = mode->getBoard()->getAllRows().back();
    EXPECT_GE(beyond->m_rowNumber, 25);
    EXPECT_EQ(beyond->getItemAtPos(0)->getColor(), (tf::Color3B{23, 163, 248}));

    tapTile(last, last->getTargetPos());
    EXPECT_TRUE(mode->getIsFinished());
    EXPECT_TRUE(mode->getIsGameOver());
    // Taken now because the next frame puts the result scene in the place of this one.
    const float elapsed = mode->getElapsed();
    // Further taps change nothing.
    tapTile(beyond, beyond->getTargetPos());
    EXPECT_EQ(mode->getCurRowNumber(), 25);
    EXPECT_EQ(director()->getRunningScene(), mode);

    frames(1);
    auto* result = dynamic_cast<CGameFinishedScene*>(director()->getRunningScene());
    ASSERT_TRUE(result) << "the result screen comes on the frame after the last hit";
    // A result scene pushed on top of the game would make the stack three deep.
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "it takes the game's place";
    EXPECT_EQ(result->getMode(), 0);
    EXPECT_EQ(result->getSubMode(), 0);
    EXPECT_TRUE(result->getIsNewBest());
    // The unrounded clock is the record.
    EXPECT_FLOAT_EQ(storedBest("classic_25_new_record"), elapsed);
    // The comparison above would also hold if the clock had never run and zero had been stored.
    EXPECT_GT(elapsed, 0.f);
}

TEST_F(CClassicNormalTest, ClockStartsWithTheFirstHitAndAnEarlyTapIsIgnored) {
    CClassicNormal* mode = startClassic(50);
    // Row 1's own target before row 0: ignored, the clock stays still.
    CColorRow* second = mode->getBoard()->getAllRows()[2];
    tapTile(second, second->getTargetPos());
    frames(5);
    EXPECT_TRUE(mode->getStartHint()->isVisible());
    // An exact comparison works here because nothing may have been added to the clock during the
    // five frames.
    EXPECT_EQ(mode->getElapsed(), 0.f);
    EXPECT_FALSE(second->m_isTouched);
    EXPECT_EQ(second->getTargetNode()->getOpacity(), 255);

    hitNext(mode);
    EXPECT_FALSE(mode->getStartHint()->isVisible());
    frames(10);
    EXPECT_GT(mode->getElapsed(), 0.5f);
    char shown[16];
    // The label is compared with the clock formatted to two decimals, so 1.234 has to show as
    // 1.23.
    std::snprintf(shown, sizeof shown, "%.2f", mode->getElapsed());
    EXPECT_EQ(mode->getScoreLabel()->getString(), shown);
    // Past row 0 a tap one column beside the target still counts.
    CColorRow* cur = mode->getCurRow();
    // Column 0 has no neighbour on its left, so column 1 is used there; a target in column 3 is
    // tapped in column 2.
    tapTile(cur, cur->getTargetPos() == 0 ? 1 : cur->getTargetPos() - 1);
    EXPECT_EQ(mode->getCurRowNumber(), 2);
}

TEST_F(CClassicNormalTest, AWrongTapFailsAfterASecondAndStoresNothing) {
    CClassicNormal* mode = startClassic(25);
    // On row 0 one column beside is already wrong.
    CColorRow* first = mode->getCurRow();
    const int wrong = besideTarget(first);
    tapTile(first, wrong);
    EXPECT_TRUE(mode->getIsGameOver());
    EXPECT_FALSE(mode->getIsFinished());
    EXPECT_EQ(first->getItemAtPos(wrong)->getDumpImage(), "main_red.png");

    // The game must still be running after 19 frames and be gone after 22, which brackets the
    // one-second wait without tying the test to an exact frame.
    frames(19);
    EXPECT_EQ(director()->getRunningScene(), mode);
    frames(3);
    auto* result = dynamic_cast<CGameFinishedScene*>(director()->getRunningScene());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->getIsFailed());
    // The test counts -1 as no stored record, so a failed race must leave the key unwritten.
    EXPECT_EQ(storedBest("classic_25_new_record"), -1.f);
}

TEST_F(CClassicNormalTest, TheTableRowStartsTheFourRaces) {
    CModeTable* table = CSingleton<CModeTable>::getInstance();
    const CModeTable::Row* row = table->find(CClassicNormal::kMode);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->subModeCount(), 4);
    const unsigned rows[] = {25, 50, 100, 150};
    for (int sub = 0; sub < 4; ++sub) {
        // The scene is only created, not shown, so the length and speed checked below must have
        // been set by the table itself.
        auto* scene = dynamic_cast<CClassicNormal*>(table->createScene(CClassicNormal::kMode, sub));
        ASSERT_TRUE(scene) << sub;
        EXPECT_EQ(scene->m_targetRows, rows[sub]);
        EXPECT_EQ(scene->m_startSpeed, 1250);
        // The lookup by name must lead back to the same index, so "50" gives 1. A length that is
        // not offered gives -1.
        EXPECT_EQ(row->subModeNamed(std::to_string(rows[sub])), sub);
    }
    EXPECT_EQ(row->subModeNamed("30"), -1);
}

// A player faster than the board: the column keeps scrolling until it has moved one row per hit,
// and the hit rows that leave meanwhile end nothing.
TEST_F(CClassicNormalTest, QuickHitsScrollTheBoardUntilItHasCaughtUp) {
    CClassicNormal* mode = startClassic(25);
    CColorMoveView* board = mode->getBoard();
    for (int hit = 0; hit < 3; ++hit) {
        CColorRow* row = mode->getCurRow();
        ASSERT_TRUE(row);
        tapTile(row, row->getTargetPos());
        // One frame between taps is too short for the board to move a whole row, so the distance
        // still to scroll builds up over the three hits.
        frames(1);
    }
    EXPECT_EQ(mode->getCurRowNumber(), 3);
    int moving = 0;
    while (board->isGameRunning() && moving < 100) {
        frames(1);
        ++moving;
    }
    // The distance covered in one frame at a screen factor of 1. The board stops on the first
    // frame that reaches its goal, so it may overshoot by less than one such step; the small extra
    // amount allows for float rounding.
    const float step = 1250.f * kFrame;
    EXPECT_GE(board->m_distance, 3 * board->getRowHeight());
    EXPECT_LT(board->m_distance, 3 * board->getRowHeight() + step + 1e-3f);
    EXPECT_FALSE(mode->getIsGameOver());
    ASSERT_TRUE(mode->getCurRow());
    // The last hit row rests at the bottom of the window, the next one right above it.
    EXPECT_EQ(board->getAllRows()[0]->m_rowNumber, 2);
    EXPECT_EQ(mode->getCurRow(), board->getAllRows()[1]);
}

// A narrower screen scrolls faster, so each hit still moves exactly one row in about the same
// time: 1250 points per second times the screen factor.
TEST_F(CClassicNormalTest, EachHitScrollsOneRowAtTheScreensSpeed) {
    struct Case {
        int width, height;
        float factor;
    };
    // The factors fit 1.6 minus width over height: 480 / 800 = 0.6 gives 1, 1080 / 1920 = 0.5625
    // gives 1.0375, and 600 / 800 = 0.75 gives 0.85.
    for (const Case& c : {Case{480, 800, 1.f}, Case{1080, 1920, 1.0375f}, Case{600, 800, 0.85f}}) {
        // The size is set before the mode is started, so that its board scrolls with the factor of
        // this screen.
        director()->setFrameSize({float(c.width), float(c.height)});
        CClassicNormal* mode = startClassic(25);
        CColorMoveView* board = mode->getBoard();
        EXPECT_NEAR(board->getSpeedFactor(), c.factor, 1e-5f) << c.width;

        const float rowHeight = board->getRowHeight();
        const float step = 1250.f * c.factor * kFrame;
        CColorRow* row = mode->getCurRow();
        tapTile(row, row->getTargetPos());
        int moving = 0;
        while (board->isGameRunning() && moving < 100) {
            frames(1);
            ++moving;
        }
        EXPECT_GE(board->m_distance, rowHeight) << c.width;
        EXPECT_LT(board->m_distance, rowHeight + step + 1e-3f) << c.width;
        // The row height divided by the step, rounded up, is the number of frames one row needs;
        // one more is allowed for the start or stop.
        EXPECT_LE(moving, static_cast<int>(std::ceil(rowHeight / step)) + 1) << c.width;
        // Each case leaves the scene stack as it found it, and the frame lets the pop take effect.
        director()->popScene();
        frames(1);
    }
    // The frame size belongs to the director and not to this test. The quick-hits test, for one,
    // computes its step for a factor of 1, which needs 480 by 800.
    director()->setFrameSize({480.f, 800.f});
}

}  // namespace
