/*
 * Plays a mode whose clock holds five seconds and gets 0.3 s back for each tile hit, then follows
 * the game into the result scene. The tests show the mode directly, tap the due row and step
 * frames until the board rests. They cover the refill limit, the end by the clock with its stored
 * record, and the tile settings that the mode changes in the shared data objects and puts back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/storage/UserDefault.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/themed/ShengDan.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

class ShengDanTest : public ModeTest {
  protected:
    static void hitNext(ShengDan* mode) {
        CColorRow* row = mode->getCurRow();
        ASSERT_TRUE(row);
        tapTile(row, row->getTargetPos());
        // Waits until the board has moved on, for at most 30 frames so that a stuck board cannot
        // hang the test.
        for (int i = 0; i < 30 && mode->getBoard()->isGameRunning(); ++i) frames(1);
    }
};

TEST_F(ShengDanTest, EachTileGivesBackATimeSliceButTheCandleHoldsFiveSecondsAtMost) {
    ShengDan* mode = show(ShengDan::create());
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->getBoard()->m_speed, 1200.f);
    EXPECT_EQ(mode->getTimeLeft(), 5.f);
    EXPECT_FLOAT_EQ(mode->getTimeBar()->getPercentage(), 100.f);
    EXPECT_TRUE(GameData::getInstance()->getColorSuijiCaise()) << "colourful targets";

    struct Case {
        float before;
        float after;
    };
    // With 0.3 s per tile, 2.0 becomes 2.3 and 4.7 lands right on the limit, while 4.9 would reach
    // 5.2 and is cut to 5.
    for (const Case& c : {Case{4.9f, 5.f}, Case{5.f, 5.f}, Case{2.f, 2.3f}, Case{4.7f, 5.f}}) {
        mode->setTimeLeft(c.before);
        CColorRow* row = mode->getCurRow();
        ASSERT_TRUE(row);
        tapTile(row, row->getTargetPos());
        // Checked before any frame runs, since the clock goes on while the board scrolls.
        EXPECT_FLOAT_EQ(mode->getTimeLeft(), c.after) << c.before;
        for (int i = 0; i < 30 && mode->getBoard()->isGameRunning(); ++i) frames(1);
    }
    EXPECT_EQ(mode->getScore(), 4);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "4");
    // The candle burns down with the clock.
    EXPECT_NEAR(mode->getTimeBar()->getPercentage(), mode->getTimeLeft() * 20.f, 1e-3f);
}

TEST_F(ShengDanTest, TheBurntOutCandleEndsTheGameAsTheCountdownVariant) {
    tf::UserDefault::getInstance()->setFloatForKey("CaiSezidong_new_record", 1.f);
    ShengDan* mode = show(ShengDan::create());
    ASSERT_TRUE(mode);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_30"), 1);
    for (int hit = 0; hit < 3; ++hit) hitNext(mode);
    // A player who stops tapping loses only by the clock; the board waits meanwhile.
    const float rested = mode->getBoard()->m_distance;
    // 200 frames of 0.05 s make ten seconds, twice what the clock can hold, so the game must end
    // inside this loop.
    for (int i = 0; i < 200 && !mode->getIsGameOver(); ++i) frames(1);
    ASSERT_TRUE(mode->getIsGameOver());
    EXPECT_EQ(mode->getTimeLeft(), 0.f);
    EXPECT_EQ(mode->getBoard()->m_distance, rested);
    EXPECT_FALSE(mode->getChildByName(ShengDan::kTimeOutName)) << "no time-out picture";

    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 30);
    EXPECT_TRUE(result->getIsNewBest());
    EXPECT_EQ(tf::UserDefault::getInstance()->getFloatForKey("CaiSezidong_new_record", -1.f), 3.f);
}

TEST_F(ShengDanTest, ThePlayersTileLookComesBackAfterTheGame) {
    CGameDataMgr* data = CSingleton<CGameDataMgr>::getInstance();
    // Both settings are tried because a mode that put back a fixed value would pass with one of
    // them and fail with the other.
    for (bool colourTiles : {true, false}) {
        SCOPED_TRACE(colourTiles);
        data->setIsChangeBlockColor(colourTiles);
        ShengDan* mode = show(ShengDan::create());
        ASSERT_TRUE(mode);
        EXPECT_FALSE(data->getIsChangeBlockColor()) << "image tiles while playing";
        CColorRow* row = mode->getCurRow();
        ASSERT_TRUE(row);
        // The neighbouring tile is a miss here because the first row accepts only its target.
        tapTile(row, (row->getTargetPos() + 1) % 4);
        ASSERT_TRUE(waitForResult());
        frames(2);
        EXPECT_EQ(data->getIsChangeBlockColor(), colourTiles);
        EXPECT_EQ(data->getWhiteBlockImage(), "whiteBlock.png");
        EXPECT_EQ(data->getBlackBlockImage(), "main_black.png");
        EXPECT_FALSE(GameData::getInstance()->getColorSuijiCaise());
        // Leaves the result scene so that the second pass does not stack its game on top of it.
        director()->popScene();
        frames(2);
    }
}

}  // namespace
