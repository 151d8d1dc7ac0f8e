#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Random.h"
#include "game/arcade/NumberTiled.h"
#include "game/arcade/Two.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/ui/zokUILabel.h"

namespace {

using Board = std::array<std::array<int, Two::kSize>, Two::kSize>;
using Line = std::array<int, Two::kSize>;

class TwoTest : public ModeTest {
  protected:
    Two* start(int sub) {
        return show(
            static_cast<Two*>(CSingleton<CModeTable>::getInstance()->createScene(Two::kMode, sub)));
    }

    // A swipe across the middle of the board by (dx, dy) points.
    static void swipe(float dx, float dy) {
        down(240.f, 400.f);
        move(240.f + dx * 0.5f, 400.f + dy * 0.5f);
        up(240.f + dx, 400.f + dy);
    }

    // The cells of one line, counted from the edge a swipe in `direction` slides towards.
    static std::array<std::pair<int, int>, Two::kSize> cellsFromEdge(Two::MOVE_DIR direction) {
        std::array<std::pair<int, int>, Two::kSize> cells;
        for (int k = 0; k < Two::kSize; ++k) {
            switch (direction) {
                case Two::kLeft:
                    cells[k] = {1, k};
                    break;
                case Two::kRight:
                    cells[k] = {1, 3 - k};
                    break;
                case Two::kUp:
                    cells[k] = {3 - k, 2};
                    break;
                case Two::kDown:
                    cells[k] = {k, 2};
                    break;
            }
        }
        return cells;
    }

    // Every value different from its neighbours: no swipe can change it.
    static Board lockedBoard() {
        Board board{};
        int value = 8;
        for (auto& row : board)
            for (int& cell : row) cell = value *= 2;
        return board;
    }
};

struct SlideCase {
    Line before;  // from the edge the tiles slide towards
    Line after;
    int score;
};

const SlideCase kSlides[] = {
    {{2, 2, 2, 2}, {4, 4, 0, 0}, 8},  // each tile merges at most once
    {{2, 2, 4, 0}, {4, 4, 0, 0}, 4},  // a merged tile does not merge again
    {{4, 0, 4, 4}, {8, 4, 0, 0}, 8},  // the pair nearest the edge merges first
    {{4, 4, 8, 0}, {8, 8, 0, 0}, 8},  // 4, 4, 8 gives 8, 8 and not 16
    {{0, 0, 0, 2}, {2, 0, 0, 0}, 0},  // a lone tile slides all the way
    {{2, 0, 0, 2}, {4, 0, 0, 0}, 4},  // tiles meet across empty cells
    {{8, 8, 16, 16}, {16, 32, 0, 0}, 48},
};

TEST_F(TwoTest, SwipesSlideAndMergeEveryWay) {
    Two* two = start(0);
    for (Two::MOVE_DIR direction : {Two::kLeft, Two::kRight, Two::kUp, Two::kDown}) {
        for (const SlideCase& c : kSlides) {
            Board board{};
            const auto cells = cellsFromEdge(direction);
            for (int k = 0; k < Two::kSize; ++k)
                board[cells[k].first][cells[k].second] = c.before[k];
            two->setValues(board);
            const int scoreBefore = two->getScore();
            switch (direction) {
                case Two::kLeft:
                    two->moveLeft();
                    break;
                case Two::kRight:
                    two->moveRight();
                    break;
                case Two::kUp:
                    two->moveUp();
                    break;
                case Two::kDown:
                    two->moveDown();
                    break;
            }
            const Board values = two->getValues();
            Line after{};
            for (int k = 0; k < Two::kSize; ++k) after[k] = values[cells[k].first][cells[k].second];
            EXPECT_EQ(after, c.after) << "direction " << direction << ", case " << c.before[0]
                                      << c.before[1] << c.before[2] << c.before[3];
            EXPECT_EQ(two->getScore() - scoreBefore, c.score);
            // Each tile stands where the board says it is.
            for (const auto& tile : two->getTiles())
                EXPECT_EQ(two->tileAt(tile->getRow(), tile->getCol()), tile.get());
        }
    }
}

TEST_F(TwoTest, OnlyASwipeThatChangesTheBoardAddsATileAndANote) {
    Two* two = start(0);
    Board board{};
    board[0] = {2, 4, 8, 16};
    two->setValues(board);
    const unsigned notes = notesPlayed();
    swipe(-150.f, 0.f);  // everything already stands at the left
    frames(10);
    EXPECT_EQ(two->getTiles().size(), 4u);
    EXPECT_EQ(notesPlayed(), notes);
    EXPECT_EQ(two->getScoreLabel()->getString(), "0");
    swipe(10.f, 5.f);  // a tap, not a swipe
    frames(10);
    EXPECT_EQ(two->getTiles().size(), 4u);

    swipe(0.f, 150.f);  // up
    frames(10);
    EXPECT_EQ(two->getTiles().size(), 5u);
    EXPECT_EQ(notesPlayed(), notes + 1);
    EXPECT_EQ(two->getValues()[3], (Line{2, 4, 8, 16}));
}

TEST_F(TwoTest, ASwipeAsWideAsItIsTallIsVertical) {
    Two* two = start(0);
    Board board{};
    board[1][1] = 2;
    two->setValues(board);
    swipe(100.f, -100.f);
    EXPECT_EQ(two->getValues()[0][1], 2);
}

TEST_F(TwoTest, TheMoveTestSeesEmptyCellsAndEqualNeighboursOnly) {
    Two* two = start(0);
    Board board = lockedBoard();
    two->setValues(board);
    for (auto d : {Two::kUp, Two::kDown, Two::kLeft, Two::kRight}) EXPECT_FALSE(two->canMove(d));

    board[2][1] = board[3][1];  // two equal tiles one above the other
    two->setValues(board);
    EXPECT_TRUE(two->canMove(Two::kUp));
    EXPECT_TRUE(two->canMove(Two::kDown));
    EXPECT_FALSE(two->canMove(Two::kLeft));
    EXPECT_FALSE(two->canMove(Two::kRight));

    board = lockedBoard();
    board[0][3] = 0;  // the bottom right corner is free
    two->setValues(board);
    EXPECT_FALSE(two->canMove(Two::kUp));
    EXPECT_TRUE(two->canMove(Two::kDown));
    EXPECT_FALSE(two->canMove(Two::kLeft));
    EXPECT_TRUE(two->canMove(Two::kRight));
}

TEST_F(TwoTest, AFullBoardWithNoMoveLeftEndsOnTheResultScreen) {
    Two* two = start(0);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_34"), 1);
    Board board = lockedBoard();
    board[0][0] = 0;  // its neighbours are far bigger than a new 2 or 4
    two->setValues(board);
    two->newNumberTiled();
    // Touches are locked for the two seconds before the result.
    swipe(0.f, 200.f);
    EXPECT_EQ(two->getTiles().size(), 16u);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), Two::kMode);
    EXPECT_EQ(result->getSubMode(), 0);
    // A score of 0 is no best, so nothing is stored.
    EXPECT_FLOAT_EQ(storedBest("two_tkchuji_new_record"), -1.f);
}

TEST_F(TwoTest, TheTimedGameRunsFromTheFirstSwipeAndEndsAtZero) {
    Two* two = start(Two::kTimed);
    ASSERT_TRUE(two->getTimeLabel());
    frames(60);  // three seconds with no swipe
    EXPECT_EQ(two->getTimeLeft(), 30);
    Board board{};
    board[0] = {2, 2, 0, 0};
    two->setValues(board);
    swipe(-150.f, 0.f);
    EXPECT_EQ(two->getScore(), 4);
    frames(20 * 10 + 1);
    EXPECT_EQ(two->getTimeLeft(), 20);
    EXPECT_EQ(two->getTimeLabel()->getString(), "20");
    frames(20 * 20);
    EXPECT_EQ(two->getTimeLeft(), 0);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getSubMode(), 1);
    EXPECT_FLOAT_EQ(storedBest("two_tkgaoji_new_record"), 4.f);
}

TEST_F(TwoTest, TimeTilesComeAfterFiveMergesInTheTimedGameOnly) {
    for (int sub : {0, Two::kTimed}) {
        Two* two = start(sub);
        two->setValues({});
        GameData::getInstance()->setTimeOne(5);
        two->newNumberTiled();
        ASSERT_EQ(two->getTiles().size(), 1u);
        const NumberTiled* tile = two->getTiles()[0].get();
        EXPECT_EQ(tile->getKind(), sub == Two::kTimed ? NumberTiled::kTime : NumberTiled::kPlain);
        EXPECT_EQ(tile->getTimeIcon() != nullptr, sub == Two::kTimed);
        EXPECT_EQ(GameData::getInstance()->getTimeOne(), sub == Two::kTimed ? 0 : 5);
        director()->popScene();
        frames(1);
    }
}

TEST_F(TwoTest, MergingTwoTimeTilesAtOnceAddsSixSeconds) {
    Two* two = start(Two::kTimed);
    // Draws two time tiles until they lie in one line with the same value.
    for (uint64_t seed = 1; seed < 500; ++seed) {
        tf::Random::seed(seed);
        two->setValues({});
        for (int i = 0; i < 2; ++i) {
            GameData::getInstance()->setTimeOne(5);
            two->newNumberTiled();
        }
        const NumberTiled* a = two->getTiles()[0].get();
        const NumberTiled* b = two->getTiles()[1].get();
        if (a->getValue() != b->getValue()) continue;
        if (a->getRow() == b->getRow()) {
            swipe(-150.f, 0.f);
        } else if (a->getCol() == b->getCol()) {
            swipe(0.f, -150.f);
        } else {
            continue;
        }
        EXPECT_EQ(two->getTimeLeft(), 36);
        EXPECT_EQ(two->getTimeLabel()->getString(), "36");
        return;
    }
    FAIL() << "no seed laid two equal time tiles in one line";
}

TEST_F(TwoTest, AFadedBadgeGivesNoTime) {
    Two* two = start(Two::kTimed);
    for (uint64_t seed = 1; seed < 500; ++seed) {
        tf::Random::seed(seed);
        two->setValues({});
        GameData::getInstance()->setTimeOne(5);
        two->newNumberTiled();
        two->newNumberTiled();
        const NumberTiled* a = two->getTiles()[0].get();
        const NumberTiled* b = two->getTiles()[1].get();
        if (a->getValue() != b->getValue() || a->getRow() != b->getRow()) continue;
        frames(20 * 6);  // the badge fades after about five and a half seconds
        EXPECT_EQ(a->getKind(), NumberTiled::kPlain);
        const int value = a->getValue();
        swipe(-150.f, 0.f);  // one of the two tiles is gone after the merge
        EXPECT_EQ(two->getScore(), value * 2);
        EXPECT_EQ(two->getTimeLeft(), 30);
        return;
    }
    FAIL() << "no seed laid a time tile beside an equal plain one";
}

}  // namespace
