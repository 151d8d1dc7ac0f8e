#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Sprite.h"
#include "game/arcade/LandMineMode.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/ui/zokUILabel.h"

namespace {

using M = LandMineMode;

int cell(int row, int col) {
    return row * M::kCols + col;
}

class LandMineModeTest : public ModeTest {
  protected:
    // A game on a board with its mines exactly on `mines`.
    M* start(const std::vector<int>& mines) {
        M* game = show(M::create());
        game->setMines(mines);
        return game;
    }
    static void tapCell(M* game, int row, int col) {
        const tf::Vec2 at = game->cellCentre(row, col);
        tap(at.x, at.y);
    }
    // Holds a finger on the cell for `seconds`, then lifts it.
    static void holdCell(M* game, int row, int col, float seconds) {
        const tf::Vec2 at = game->cellCentre(row, col);
        down(at.x, at.y);
        frames(static_cast<int>(seconds / kFrame + 0.5f));
        up(at.x, at.y);
    }
    static void tapNode(tf::Node* node) {
        const tf::Vec2 at = node->getPosition();
        tap(at.x, at.y);
    }
    // Sixteen mines in the two top rows: the rest of the board is one empty area and its border.
    static std::vector<int> topRows() {
        std::vector<int> mines;
        for (int i = 0; i < M::kMines; ++i) mines.push_back(i);
        return mines;
    }
};

TEST_F(LandMineModeTest, TheBoardIsLaidWhenItIsBuilt) {
    M* game = show(M::create());
    int mines = 0;
    for (int r = 0; r < M::kRows; ++r) {
        for (int c = 0; c < M::kCols; ++c) {
            EXPECT_TRUE(game->isCovered(r, c));
            if (game->getMineData(r, c) == M::kMine) ++mines;
        }
    }
    EXPECT_EQ(mines, M::kMines);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_36"), 1);
    EXPECT_EQ(game->getCounterLabel()->getString(), "16");
    EXPECT_EQ(game->getClockLabel()->getString(), "00/00");
}

TEST_F(LandMineModeTest, CellsCountTheMinesAroundThemAtEdgesAndCorners) {
    // Mines in three corners and one in the middle.
    M* game = start({cell(0, 0), cell(0, 7), cell(10, 0), cell(5, 3), cell(5, 4)});
    struct Case {
        int row, col, count;
    };
    const Case cases[] = {
        {0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {1, 6, 1}, {9, 0, 1}, {9, 1, 1}, {10, 7, 0},
        {4, 3, 2}, {4, 4, 2}, {6, 5, 1}, {5, 2, 1}, {4, 2, 1}, {0, 3, 0}, {10, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game->getMineData(c.row, c.col), c.count) << c.row << "," << c.col;
}

TEST_F(LandMineModeTest, AnEmptyCellOpensItsAreaAndTheNumbersAroundItButNoFlag) {
    // A wall of mines across row 5 (with one at its end) splits the board.
    std::vector<int> mines;
    for (int c = 0; c < M::kCols; ++c) mines.push_back(cell(5, c));
    M* game = start(mines);
    holdCell(game, 9, 7, 1.f);  // a flag in the bottom corner
    ASSERT_TRUE(game->isFlagged(9, 7));
    tapCell(game, 10, 0);
    for (int r = 0; r < M::kRows; ++r) {
        for (int c = 0; c < M::kCols; ++c) {
            const bool below = r >= 6;
            const bool flagged = r == 9 && c == 7;
            EXPECT_EQ(game->isCovered(r, c), !below || flagged) << r << "," << c;
        }
    }
    EXPECT_FALSE(game->getIsOver());
}

TEST_F(LandMineModeTest, TheClockStartsWithTheFirstTouchOnACell) {
    M* game = show(M::create());
    tapNode(game->getModeButton());
    tapNode(game->getModeButton());
    frames(40);
    EXPECT_FALSE(game->getClockRunning());
    EXPECT_EQ(game->getClockLabel()->getString(), "00/00");
    // A flag tool tap on a cell starts it: nothing opens.
    tapNode(game->getModeButton());
    tapCell(game, 3, 3);
    frames(20 * 65 + 2);
    EXPECT_TRUE(game->getClockRunning());
    EXPECT_EQ(game->getClockLabel()->getString(), "01/05");
}

TEST_F(LandMineModeTest, FlagsComeAndGoByLongPressAndByTheFlagTool) {
    M* game = start(topRows());
    holdCell(game, 8, 3, 0.5f);  // too short: a tap, and the cell opens
    EXPECT_FALSE(game->isFlagged(8, 3));
    EXPECT_FALSE(game->isCovered(8, 3));

    holdCell(game, 1, 3, 0.85f);  // long enough: a flag, and lifting opens nothing
    EXPECT_TRUE(game->isFlagged(1, 3));
    EXPECT_TRUE(game->isCovered(1, 3));
    EXPECT_EQ(game->getFlagsLeft(), 15);
    EXPECT_EQ(game->getCounterLabel()->getString(), "15");
    EXPECT_FALSE(game->getIsOver());

    tapCell(game, 1, 3);  // digging a flagged cell does nothing
    EXPECT_FALSE(game->getIsOver());

    tapNode(game->getModeButton());
    EXPECT_FALSE(game->getIsDigMode());
    tapCell(game, 1, 3);  // the flag tool takes it back
    EXPECT_FALSE(game->isFlagged(1, 3));
    EXPECT_EQ(game->getFlagsLeft(), 16);
    tapCell(game, 0, 0);  // and puts one on a mine without opening it
    EXPECT_TRUE(game->isFlagged(0, 0));
    EXPECT_FALSE(game->getIsOver());
}

TEST_F(LandMineModeTest, NoFlagIsLeftAfterSixteen) {
    M* game = start(topRows());
    tapNode(game->getModeButton());
    for (int i = 0; i < M::kMines; ++i) tapCell(game, 4 + i / 8, i % 8);
    EXPECT_EQ(game->getFlagsLeft(), 0);
    tapCell(game, 7, 0);
    EXPECT_FALSE(game->isFlagged(7, 0));
    tapNode(game->getModeButton());
    holdCell(game, 7, 1, 1.f);
    EXPECT_FALSE(game->isFlagged(7, 1));
    EXPECT_EQ(game->getCounterLabel()->getString(), "0");
}

TEST_F(LandMineModeTest, TheGameIsWonOnlyWithEverySafeCellOpenAndEveryFlagOnAMine) {
    M* game = start(topRows());
    tapNode(game->getModeButton());
    tapCell(game, 2, 0);  // a flag on a safe cell
    for (int i = 0; i < M::kMines - 1; ++i) tapCell(game, i / 8, i % 8);
    tapNode(game->getModeButton());
    tapCell(game, 10, 0);  // opens everything below the mines but the flagged cell
    EXPECT_TRUE(game->isCovered(2, 0));
    EXPECT_EQ(game->getFlagsLeft(), 0);
    EXPECT_FALSE(game->onJudgeWin());

    tapNode(game->getModeButton());
    tapCell(game, 2, 0);  // the wrong flag back
    tapNode(game->getModeButton());
    tapCell(game, 2, 0);
    // Every safe cell is open, but a flag is still to be placed.
    EXPECT_FALSE(game->onJudgeWin());
    EXPECT_FALSE(game->getIsOver());
    holdCell(game, 1, 7, 1.f);  // the last mine
    EXPECT_TRUE(game->getIsOver());
    EXPECT_TRUE(game->getIsWin());
}

TEST_F(LandMineModeTest, AWonGameKeepsItsTimeWhenItIsBetter) {
    for (float seconds : {30.f, 40.f, 20.f}) {
        M* game = start(topRows());
        tapCell(game, 10, 0);
        frames(static_cast<int>(seconds / kFrame));
        tapNode(game->getModeButton());
        for (int i = 0; i < M::kMines; ++i) tapCell(game, i / 8, i % 8);
        CGameFinishedScene* result = waitForResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->getMode(), M::kMode);
        EXPECT_FALSE(result->getIsFailed());
        director()->popScene();
        frames(1);
    }
    EXPECT_NEAR(storedBest("LandMine_0_new_record"), 20.f, 0.5f);
}

TEST_F(LandMineModeTest, OpeningAMineLosesAndKeepsNoRecord) {
    M* game = start(topRows());
    holdCell(game, 0, 1, 1.f);
    tapCell(game, 0, 0);
    EXPECT_TRUE(game->getIsOver());
    EXPECT_FALSE(game->getIsWin());
    tapCell(game, 10, 0);  // the board takes no more touches
    EXPECT_TRUE(game->isCovered(10, 0));
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->getIsFailed());
    EXPECT_FLOAT_EQ(storedBest("LandMine_0_new_record"), -1.f);
}

}  // namespace
