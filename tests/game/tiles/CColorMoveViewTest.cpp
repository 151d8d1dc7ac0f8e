#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/tiles/TilesFixture.h"
#include "game/ui/zokUISpriteEx.h"

using namespace tf;

namespace {

// What the board reported in one callback.
struct Report {
    std::string call;
    int rowNumber;
    int slot;
};

class CColorMoveViewTest : public TilesTest {
  protected:
    // The board the tile modes use: the whole 480 x 800 window, four rows of four tiles. Its
    // rows' coordinates are window points minus (240, 400).
    CColorMoveView* addBoard() {
        CColorMoveView* board = CColorMoveView::create(480, 800, 4, 4);
        scene->addChild(board);
        board->setOnCycleCall(CallFunc::create([this, board] { note("cycle", board); }));
        board->setOnCycleFinishedCall(CallFunc::create([this, board] { note("finished", board); }));
        return board;
    }
    void note(const char* call, CColorMoveView* board) {
        const CColorRow* row = board->getCycleTarget();
        ASSERT_TRUE(row) << call;
        reports.push_back({call, row->m_rowNumber, row->m_slot});
    }
    static std::vector<int> numbers(const CColorMoveView* board) {
        std::vector<int> n;
        for (const CColorRow* row : board->getAllRows()) n.push_back(row->m_rowNumber);
        return n;
    }
    static std::vector<int> slots(const CColorMoveView* board) {
        std::vector<int> n;
        for (const CColorRow* row : board->getAllRows()) n.push_back(row->m_slot);
        return n;
    }
    // Runs the board at `speed` (a whole number of frames at the fixture's 0.05 s step) until
    // the bottom row has just left the window.
    static void scrollOneRowOut(CColorMoveView* board, float speed) {
        board->m_speed = speed;
        board->starGame();
        const CColorRow* bottom = board->getAllRows().front();
        // Recycled (moved away from the front) or reported and left below the window.
        while (board->getAllRows().front() == bottom && bottom->getPositionY() >= -600.f) {
            frames(1);
        }
    }

    std::vector<Report> reports;
};

TEST_F(CColorMoveViewTest, ANewBoardStacksNumberedRowsFromTheBottomOfTheWindow) {
    CColorMoveView* board = addBoard();
    ASSERT_EQ(board->getAllRows().size(), 6u);
    EXPECT_EQ(numbers(board), (std::vector<int>{-1, 0, 1, 2, 3, 4}));
    EXPECT_EQ(slots(board), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(board->getCurRowIndex(), 5);
    EXPECT_FALSE(board->isGameRunning());
    for (int i = 0; i < 6; ++i) {
        const CColorRow* row = board->getTargetAtIndex(i);
        EXPECT_EQ(row->getPosition(), Vec2(-240.f, -400.f + 200.f * i)) << i;
        EXPECT_EQ(row->getContentSize(), Size(480, 200));
        int black = 0;
        for (int t = 0; t < 4; ++t) {
            const std::string image = row->getItemAtPos(t)->getDumpImage();
            if (i == 0) {
                EXPECT_EQ(image, "main_yellow.png");
            }
            black += image == "main_black.png";
        }
        EXPECT_EQ(black, i == 0 ? 0 : 1) << i;
    }
    EXPECT_EQ(board->getTargetAtIndex(6), nullptr);
    EXPECT_EQ(board->getTargetAtIndex(-1), nullptr);
    // The start row's tiles no longer answer to setTouchEnable(true) of their own.
    EXPECT_FALSE(board->getTargetAtIndex(0)->getItemAtPos(0)->getTouchEnable());
}

TEST_F(CColorMoveViewTest, ScreenFactorFollowsTheFrameAspect) {
    struct Case {
        Size frame;
        float factor;
    };
    for (const Case& c :
         {Case{{480, 800}, 1.f}, Case{{1080, 1920}, 1.0375f}, Case{{600, 800}, 0.85f}}) {
        director()->setFrameSize(c.frame);
        CColorMoveView* board = CColorMoveView::create(480, 800, 4, 4);
        EXPECT_NEAR(board->getSpeedFactor(), c.factor, 1e-6) << c.frame.width;
    }
    director()->setFrameSize({480, 800});
}

TEST_F(CColorMoveViewTest, RowsScrollAtSpeedTimesFactorUnderAFixedStep) {
    struct Case {
        Size frame;
        float speed;
        float perFrame;  // speed x factor x 0.05 s
    };
    for (const Case& c : {Case{{480, 800}, 650, 32.5f}, Case{{480, 800}, 1250, 62.5f},
                          Case{{1080, 1920}, 100, 5.1875f}, Case{{480, 800}, 0, 0.f}}) {
        SCOPED_TRACE(c.speed);
        director()->setFrameSize(c.frame);
        reports.clear();
        CColorMoveView* board = addBoard();
        const std::vector<CColorRow*> rows = board->getAllRows();
        board->m_speed = c.speed;
        board->starGame();
        board->starGame();  // a second start must not double the pace
        frames(4);
        EXPECT_NEAR(board->m_distance, 4 * c.perFrame, 1e-3);
        for (int i = 1; i < 5; ++i) {
            EXPECT_NEAR(rows[i]->getPositionY(), -400.f + 200.f * i - 4 * c.perFrame, 1e-3);
        }
        board->stopGame();
        frames(3);
        EXPECT_NEAR(board->m_distance, 4 * c.perFrame, 1e-3);
        if (c.speed == 0) {
            EXPECT_TRUE(reports.empty());
        }
        board->removeFromParent();
    }
    director()->setFrameSize({480, 800});
}

TEST_F(CColorMoveViewTest, ARowThatLeavesTheWindowIsReportedThenRecycledOnTop) {
    CColorMoveView* board = addBoard();
    CColorRow* start = board->getAllRows().front();
    scrollOneRowOut(board, 1000);
    // Both callbacks saw the start row, before and after it was renumbered.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].call, "cycle");
    EXPECT_EQ(reports[0].rowNumber, -1);
    EXPECT_EQ(reports[1].call, "finished");
    EXPECT_EQ(reports[1].rowNumber, 5);
    EXPECT_EQ(board->getCycleTarget(), nullptr);

    EXPECT_EQ(numbers(board), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(slots(board), (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(board->getCurRowIndex(), 6);
    // It sits right on top of the column, an ordinary row with one new target.
    const std::vector<CColorRow*>& rows = board->getAllRows();
    EXPECT_EQ(rows.back(), start);
    EXPECT_NEAR(start->getPositionY(), rows[4]->getPositionY() + 200.f, 1e-3);
    int black = 0;
    for (int t = 0; t < 4; ++t) {
        const std::string image = start->getItemAtPos(t)->getDumpImage();
        EXPECT_NE(image, "main_yellow.png");
        black += image == "main_black.png";
    }
    EXPECT_EQ(black, 1);

    // Rows keep coming round in order with consecutive numbers.
    reports.clear();
    for (int n = 6; n < 12; ++n) scrollOneRowOut(board, 1000);
    EXPECT_EQ(numbers(board), (std::vector<int>{6, 7, 8, 9, 10, 11}));
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i]->getPositionY(), rows[i - 1]->getPositionY() + 200.f, 1e-3);
    }
    EXPECT_EQ(reports.size(), 12u);
}

TEST_F(CColorMoveViewTest, StoppedCyclingStillReportsButKeepsTheRowInPlace) {
    struct Case {
        const char* what;
        bool stopCycle;
        bool cycleEnabled;
    };
    for (const Case& c :
         {Case{"stopped by a miss", true, true}, Case{"cycling disabled", false, false}}) {
        SCOPED_TRACE(c.what);
        reports.clear();
        CColorMoveView* board = addBoard();
        scrollOneRowOut(board, 1000);  // the start row
        ASSERT_EQ(reports.size(), 2u);
        reports.clear();
        board->m_stopCycle = c.stopCycle;
        board->m_cycleEnabled = c.cycleEnabled;
        CColorRow* missed = board->getAllRows().front();
        ASSERT_EQ(missed->m_rowNumber, 0);
        missed->m_isTouched = true;
        const int target = missed->getTargetPos();
        scrollOneRowOut(board, 1000);
        ASSERT_GE(reports.size(), 2u);
        EXPECT_EQ(reports[0].call, "cycle");
        EXPECT_EQ(reports[0].rowNumber, 0);
        EXPECT_EQ(reports[1].rowNumber, 0);
        EXPECT_EQ(board->getAllRows().front(), missed);
        EXPECT_EQ(numbers(board), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(board->getCurRowIndex(), 6);
        EXPECT_EQ(missed->getTargetPos(), target);
        EXPECT_TRUE(missed->m_isTouched);
        EXPECT_LT(missed->getPositionY(), -600.f);
        board->removeFromParent();
    }
}

TEST_F(CColorMoveViewTest, DoBackShowsTheMissedRowAtTheBottomAgain) {
    CColorMoveView* board = addBoard();
    scrollOneRowOut(board, 1000);
    board->m_stopCycle = true;
    CColorRow* missed = board->getAllRows().front();
    scrollOneRowOut(board, 1000);
    board->stopGame();
    const float y0 = missed->getPositionY();
    board->doBack();
    frames(7);  // 0.35 s: the 0.3 s slide has ended
    const std::vector<CColorRow*>& rows = board->getAllRows();
    EXPECT_EQ(rows.front(), missed);
    EXPECT_NEAR(missed->getPositionY(), 2.f * y0 + 400.f + 400.f, 1e-3);
    // Its top edge is back inside the window, its body just under the bottom edge.
    EXPECT_GT(missed->getPositionY() + 200.f, -400.f);
    EXPECT_LE(missed->getPositionY(), -400.f);
    for (size_t i = 1; i < rows.size(); ++i) {
        EXPECT_NEAR(rows[i]->getPositionY(), rows[i - 1]->getPositionY() + 200.f, 1e-3);
    }
}

TEST_F(CColorMoveViewTest, JumpsAndColourPreviewActOnTheChosenRows) {
    CColorMoveView* board = addBoard();
    CColorRow* row = board->getTargetAtIndex(3);
    const int before = row->getTargetPos();
    board->doRandTarget(3);
    EXPECT_NE(row->getTargetPos(), before);
    board->doRandTarget(17);  // no such row: nothing happens

    dataMgr()->setIsChangeBlockColor(true);
    board->setCurrentColor(Color3B(200, 30, 90));
    EXPECT_EQ(board->getCurrentColor(), Color3B(200, 30, 90));
    for (const CColorRow* r : board->getAllRows()) {
        EXPECT_EQ(r->getTargetNode()->getColor(), Color3B(200, 30, 90));
        EXPECT_EQ(r->getTargetNode()->getDumpImage(), "main_black.png");
    }
}

TEST_F(CColorMoveViewTest, TheBoardFillsTheWindowWithQuarterWidthTiles) {
    // A clear colour no tile has, so any gap shows.
    const Color4B gap{255, 0, 255, 255};
    director()->setClearColor(gap);
    CColorMoveView* board = addBoard();
    board->m_speed = 650;
    board->starGame();
    frames(3);  // rows part-way down: the top of the window shows the fifth row
    board->stopGame();

    auto isGap = [&](const Color4B& c) { return c.r == gap.r && c.g == gap.g && c.b == gap.b; };
    pixelAt(0, 0, "tile_board.png");  // draws the frame (and saves it when asked to)
    const Image frame = director()->getRenderer()->readPixels();
    ASSERT_FALSE(frame.empty());
    for (int x : {5, 60, 119, 120, 250, 359, 475}) {
        for (int y = 0; y < 800; ++y) ASSERT_FALSE(isGap(frame.getPixel(x, y))) << x << "," << y;
    }
    // Each visible playable row shows one dark tile, at its target column.
    int checked = 0;
    for (int i = 1; i < 5; ++i) {
        const CColorRow* row = board->getTargetAtIndex(i);
        const float rowTop = 800.f - (400.f + row->getPositionY() + 200.f);  // from the top
        const int y = static_cast<int>(rowTop + 100.f);
        if (y < 0 || y >= 800) continue;
        ++checked;
        for (int column = 0; column < 4; ++column) {
            const Color4B c = frame.getPixel(120 * column + 60, y);
            const bool dark = c.r + c.g + c.b < 200;
            EXPECT_EQ(dark, column == row->getTargetPos()) << "row " << i << " column " << column;
        }
    }
    EXPECT_EQ(checked, 3);
}

}  // namespace
