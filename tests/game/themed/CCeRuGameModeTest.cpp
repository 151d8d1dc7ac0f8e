#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/themed/CCeRuGameMode.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"

namespace {

class CCeRuGameModeTest : public ModeTest {
  protected:
    CCeRuGameMode* start() { return show(CCeRuGameMode::create()); }
    // Where the column is on the window.
    static float screenX(const CColorRow* column) {
        return column->convertToWorldSpace({0.f, 0.f}).x;
    }
    // The column the player must play next: the leftmost untouched one.
    static CColorRow* nextColumn(CCeRuGameMode* mode) {
        CColorRow* next = nullptr;
        for (CColorRow* column : mode->getColumns()) {
            if (column->m_isTouched || column->m_rowNumber < 0) continue;
            if (!next || column->getPositionX() < next->getPositionX()) next = column;
        }
        return next;
    }
};

TEST_F(CCeRuGameModeTest, TheBoardWaitsForAFirstTapOnTheSecondColumn) {
    CCeRuGameMode* mode = start();
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_10"), 1);
    const auto& columns = mode->getColumns();
    ASSERT_EQ(columns.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(screenX(columns[i]), 120.f * i);
        EXPECT_EQ(columns[i]->m_rowNumber, i - 1);
    }
    // The hint stands on the target of the first column to play.
    const CColorRow* first = columns[1];
    EXPECT_FLOAT_EQ(mode->getStartHint()->getPositionX(), 180.f);
    EXPECT_NEAR(mode->getStartHint()->getPositionY(), 199.f * (first->getTargetPos() + 0.5f), 5.f);
    // The start column takes no taps, and nothing moves before the first one.
    tapTile(columns[0], 1);
    frames(20);
    EXPECT_TRUE(mode->getStartHint()->isVisible());
    EXPECT_FLOAT_EQ(screenX(columns[1]), 120.f);
}

TEST_F(CCeRuGameModeTest, PlayedColumnsComeBackAtTheRightAndCountOnce) {
    CCeRuGameMode* mode = start();
    int played = 0;
    int nextNumber = 5;
    for (int frame = 0; frame < 300 && played < 12; ++frame) {
        CColorRow* next = nextColumn(mode);
        ASSERT_TRUE(next);
        if (screenX(next) < 200.f) {
            tapTile(next, next->getTargetPos());
            ++played;
            EXPECT_EQ(mode->getScore(), played);
            // Tapped again it plays a note and scores nothing.
            const unsigned notes = notesPlayed();
            tapTile(next, next->getTargetPos());
            EXPECT_EQ(notesPlayed(), notes + 1);
            EXPECT_EQ(mode->getScore(), played);
        }
        frames(1);
        for (CColorRow* column : mode->getColumns()) {
            // A column comes back at the right end with the next number.
            if (column->m_rowNumber >= nextNumber) {
                EXPECT_EQ(column->m_rowNumber, nextNumber);
                EXPECT_FALSE(column->m_isTouched);
                EXPECT_GT(screenX(column), 480.f);
                ++nextNumber;
            }
        }
    }
    EXPECT_FALSE(mode->getIsOver());
    EXPECT_EQ(played, 12);
    EXPECT_GE(nextNumber, 12);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "12");
}

TEST_F(CCeRuGameModeTest, AColumnLeavingTheLeftEdgeUntouchedEndsTheGame) {
    tf::UserDefault::getInstance()->setFloatForKey("ceru_new_record", 0.f);
    CCeRuGameMode* mode = start();
    CColorRow* first = mode->getColumns()[1];
    CColorRow* missed = mode->getColumns()[2];
    tapTile(first, first->getTargetPos());
    EXPECT_FALSE(mode->getStartHint()->isVisible());
    // Three steps of 0.3 s take the second column past the left edge.
    for (int i = 0; i < 40 && !mode->getIsOver(); ++i) frames(1);
    ASSERT_TRUE(mode->getIsOver());
    EXPECT_EQ(mode->getScore(), 1);
    EXPECT_LT(screenX(missed), -100.f) << "it left the window";
    // The missed column slides back into view and the march has stopped.
    frames(6);
    EXPECT_GE(screenX(missed), 0.f);
    EXPECT_LT(screenX(missed), 120.f);
    const float x = screenX(mode->getColumns()[3]);
    frames(10);
    EXPECT_FLOAT_EQ(screenX(mode->getColumns()[3]), x);

    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 10);
    EXPECT_EQ(tf::UserDefault::getInstance()->getFloatForKey("ceru_new_record", -1.f), 1.f);
}

TEST_F(CCeRuGameModeTest, AWrongTileEndsTheGameWhileItsColumnIsOnScreen) {
    CCeRuGameMode* mode = start();
    CColorRow* column = mode->getColumns()[3];
    tapTile(column, (column->getTargetPos() + 1) % 4);
    EXPECT_TRUE(mode->getIsOver());
    EXPECT_EQ(mode->getScore(), 0);
    // Later taps reach nothing.
    CColorRow* other = mode->getColumns()[1];
    tapTile(other, other->getTargetPos());
    EXPECT_EQ(mode->getScore(), 0);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 10);
}

}  // namespace
