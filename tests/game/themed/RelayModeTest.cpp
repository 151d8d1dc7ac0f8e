/*
 * Plays the relay mode on its real board, stepping frames by hand, and checks the countdown, the
 * time bonus, the score label and the result scene. A test calls start() and then goes through
 * hitNext(), which taps the due row and waits for the board to rest, or playTo(), which repeats
 * that up to a score. Tests that need a certain time left write it with setTimeLeft() just before
 * the tap or frame they check, because the clock keeps running during the frames hitNext() spends
 * on scrolling.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/themed/RelayMode.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

class RelayModeTest : public ModeTest {
  protected:
    // The relay as the mode selection starts it.
    RelayMode* start() { return showFromTable<RelayMode>(RelayMode::kMode); }
    // Taps the target of the row that is due and lets the board move it down by one row.
    static void hitNext(RelayMode* mode) {
        CColorRow* row = mode->getCurRow();
        ASSERT_TRUE(row);
        tapTile(row, row->getTargetPos());
        // The limit of 30 frames keeps a board that never comes to rest from hanging the test.
        for (int i = 0; i < 30 && mode->getBoard()->isGameRunning(); ++i) frames(1);
    }
    // Plays up to `score` tiles with the clock kept far from zero.
    static void playTo(RelayMode* mode, int score) {
        // A wrong result can end the game early, so the score alone is not enough to end the loop.
        while (mode->getScore() < score && !mode->getIsGameOver()) {
            mode->setTimeLeft(100.f);
            hitNext(mode);
            // An ASSERT in hitNext() only returns from hitNext(). Without this check a null row
            // would leave the score unchanged and the loop would run forever.
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
};

TEST_F(RelayModeTest, TheClockStartsWithTheFirstTapAndTheBoardMovesOneRowPerTile) {
    RelayMode* mode = start();
    ASSERT_TRUE(mode);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_26"), 1);
    EXPECT_EQ(mode->getBoard()->m_speed, 1200.f);
    EXPECT_EQ(mode->getTimeLeft(), 10.f);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "10.0-");
    EXPECT_TRUE(mode->getChildByName(RelayMode::kTipName));
    frames(20);
    EXPECT_EQ(mode->getTimeLeft(), 10.f) << "nothing runs before the first tap";

    hitNext(mode);
    EXPECT_FALSE(mode->getChildByName(RelayMode::kTipName)) << "the first tap takes the tip away";
    for (int hit = 1; hit < 4; ++hit) hitNext(mode);
    CColorMoveView* board = mode->getBoard();
    const float rested = board->m_distance;
    EXPECT_GE(rested, 4 * board->getRowHeight());
    // At most one frame's scroll (60 points at 1200 per second) past the fourth row.
    EXPECT_LT(rested, 4 * board->getRowHeight() + 60.f);
    // Between taps the board stays where it is while the clock runs on.
    const float left = mode->getTimeLeft();
    // At 0.05 s a frame, 20 frames take exactly one second off the clock.
    frames(20);
    EXPECT_EQ(board->m_distance, rested);
    EXPECT_NEAR(mode->getTimeLeft(), left - 1.f, 1e-3f);
    EXPECT_EQ(mode->getScoreLabel()->getString(), RelayMode::clockText(mode->getTimeLeft()));
    // Ten seconds fill the bar, so each second left is worth 10 percent.
    EXPECT_NEAR(mode->getTimeBar()->getPercentage(), mode->getTimeLeft() * 10.f, 1e-3f);
}

TEST_F(RelayModeTest, EveryFiftiethTileAddsTenSeconds) {
    RelayMode* mode = start();
    ASSERT_TRUE(mode);
    playTo(mode, 49);
    ASSERT_EQ(mode->getScore(), 49);
    // Even with under a second left, the fiftieth tile earns the ten seconds.
    mode->setTimeLeft(0.8f);
    // The bonus lifts 0.8 to 10.8, and the frames hitNext() then runs take a little off again, so
    // the checks below accept a range above 10 and up to 10.8.
    hitNext(mode);
    ASSERT_EQ(mode->getScore(), 50);
    EXPECT_FALSE(mode->getIsGameOver());
    EXPECT_GT(mode->getTimeLeft(), 10.f);
    EXPECT_LE(mode->getTimeLeft(), 10.8f);

    playTo(mode, 99);
    mode->setTimeLeft(3.f);
    CColorRow* row = mode->getCurRow();
    ASSERT_TRUE(row);
    // Tapped directly rather than through hitNext(), so no frame passes and 3 + 10 can be checked
    // as exactly 13.
    tapTile(row, row->getTargetPos());
    EXPECT_EQ(mode->getScore(), 100);
    EXPECT_FLOAT_EQ(mode->getTimeLeft(), 13.f) << "no upper bound";
    EXPECT_EQ(mode->getScoreLabel()->getString(), "13.0-");
    // A tile between two bonuses earns nothing.
    hitNext(mode);
    mode->setTimeLeft(3.f);
    hitNext(mode);
    EXPECT_LT(mode->getTimeLeft(), 3.f);
}

TEST_F(RelayModeTest, TheLastFrameShowsZeroTheTimeOutAndEndsTheGame) {
    // A stored best of 2 makes the three tiles hit below a new record.
    tf::UserDefault::getInstance()->setFloatForKey("relayMode_new_record", 2.f);
    RelayMode* mode = start();
    ASSERT_TRUE(mode);
    for (int hit = 0; hit < 3; ++hit) hitNext(mode);
    mode->setTimeLeft(0.05f);
    // One frame of 0.1 s is longer than the 0.05 s left. The plain difference would be -0.05, so
    // this also checks that the clock stops at zero.
    director()->setFixedDeltaTime(0.1f);
    frames(1);
    EXPECT_EQ(mode->getTimeLeft(), 0.f);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "0.0-");
    EXPECT_TRUE(mode->getChildByName(RelayMode::kTimeOutName));
    EXPECT_TRUE(mode->getIsGameOver());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(mode->getTimeBar()->getProgressTimer()->getColor(), (tf::Color3B{250, 31, 2}));

    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 26);
    EXPECT_TRUE(result->getIsNewBest());
    EXPECT_EQ(tf::UserDefault::getInstance()->getFloatForKey("relayMode_new_record", -1.f), 3.f);
}

TEST_F(RelayModeTest, AWrongTileStopsTheClock) {
    RelayMode* mode = start();
    ASSERT_TRUE(mode);
    hitNext(mode);
    CColorRow* row = mode->getCurRow();
    ASSERT_TRUE(row);
    // Two columns away, because in later rows a tile right beside the target still counts as a
    // hit. A target in column 3 gives (3 + 2) % 4 = 1.
    tapTile(row, (row->getTargetPos() + 2) % 4);
    ASSERT_TRUE(mode->getIsGameOver());
    const float left = mode->getTimeLeft();
    frames(10);
    EXPECT_EQ(mode->getTimeLeft(), left);
    EXPECT_FALSE(mode->getChildByName(RelayMode::kTimeOutName));
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    // The one tile hit before the miss is still stored as the record; -1 would mean that nothing
    // was written.
    EXPECT_EQ(tf::UserDefault::getInstance()->getFloatForKey("relayMode_new_record", -1.f), 1.f);
}

}  // namespace
