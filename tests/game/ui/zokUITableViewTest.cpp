/*
 * Tests a scrolling table whose cells are filled by callbacks, and the row of page dots that can
 * go with such views. The table asks its process callback for the cells in sight, passing null
 * when it has none to reuse, and reports taps through a second callback. Cell count and callbacks
 * have to be in place before reloadData, which builds the visible cells from them. The dots are
 * checked on their own, by texture and position.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/ui/CPagePoint.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokNodeFrame.h"
#include "game/ui/zokUITableView.h"

using namespace tf;

namespace {

// A vertical list of 20 rows of 400 x 50 in a 400 x 200 view centred on the screen; the process
// callback builds a cell when there is none to reuse and names it after its index.
class zokUITableViewTest : public UiTest {
  protected:
    zokUITableView* addTable(int count) {
        zokUITableView* table = zokUITableView::create(Size(400, 200), Size(400, 50), true);
        table->setPosition(240, 400);
        table->setCellCount(count);
        table->setCellProcessCallback(CallFuncN::create([this, table](Node* cell) {
            ++processed;
            // A reused cell arrives here with the name of its former row, so the name is set in
            // both cases. getCurrentIndex tells which row is being filled.
            if (!cell) cell = table->addCell();
            cell->setName("row" + std::to_string(table->getCurrentIndex()));
        }));
        table->setCellTouchCallback(CallFuncN::create([this](Node* cell) { touched = cell; }));
        scene->addChild(table);
        table->reloadData();
        return table;
    }
    // Counts runs of the process callback, which shows whether an update really reached a cell.
    int processed = 0;
    Node* touched = nullptr;
};

TEST_F(zokUITableViewTest, CellsAreBuiltByTheOwnerAndTapsReachIt) {
    zokUITableView* table = addTable(20);
    const auto visible = table->getTableView()->getVisibleCells();
    // Rows of 50 in a view of 200 make at least four visible; the table may hold a few more at the
    // edges.
    ASSERT_GE(visible.size(), 4u);
    ASSERT_LT(visible.size(), 20u) << "only the cells in sight are built";
    EXPECT_EQ(visible.front()->getName(), "row0");
    EXPECT_EQ(visible.front()->getContentSize(), Size(400, 50));

    // The first row is the top 50 points of the view: y 450 to 500.
    tap(240, 480);
    ASSERT_NE(touched, nullptr);
    EXPECT_EQ(touched->getName(), "row0");
    EXPECT_EQ(table->getTouchedIndex(), 0);
    // The view spans y 300 to 500, so the second row covers 400 to 450.
    tap(240, 420);
    EXPECT_EQ(touched->getName(), "row1");
}

TEST_F(zokUITableViewTest, UpdatesOutsideTheCountAreIgnoredAndRemovalShrinksIt) {
    zokUITableView* table = addTable(3);
    processed = 0;
    // Valid indexes are 0 to 2; 3 equals the count and is the first one past the end.
    table->updateCellAtIndex(3);
    table->updateCellAtIndex(-1);
    EXPECT_EQ(processed, 0);
    table->updateCellAtIndex(2);
    EXPECT_EQ(processed, 1);

    table->removeCellAtIndex(0);
    EXPECT_EQ(table->getCellCount(), 2);
    // Three rows of 50 fit into 200, so the number of visible cells equals the count before and
    // after the removal.
    EXPECT_EQ(table->getTableView()->getVisibleCells().size(), 2u);

    int shown = 0;
    table->setCellShowCallback(CallFuncN::create([&](Node*) { ++shown; }));
    // Runs the show callback once for each of the two visible cells.
    table->onShowTable();
    EXPECT_EQ(shown, 2);
}

TEST_F(zokUITableViewTest, NonFixedSizesAndTheFrameFollowTheCells) {
    zokUITableView* table = zokUITableView::create(Size(400, 200), Size(400, 50), true);
    table->setTabelViewNonFixCellSizeCallback(
        [](zokUITableView*, int i) { return Size(400, 30.f + 10.f * i); });
    // The rows are 30, 40 and 50 high, 120 in total, so all three are in sight. No process
    // callback is set here, and the table still supplies cells of the right size.
    table->setCellCount(3);
    scene->addChild(table);
    table->reloadData();
    const auto cells = table->getTableView()->getVisibleCells();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2]->getContentSize(), Size(400, 50));

    table->setEnableFrame(true, "gave_1.png");
    zokNodeFrame* frame = table->getFrame();
    ASSERT_NE(frame, nullptr);
    // The frame is 60 wider and 7.5 higher than the 400 x 200 view. Its position is half its own
    // size, (230, 103.75), moved by -28 and -2.5.
    EXPECT_EQ(frame->getContentSize(), Size(460, 207.5f));
    EXPECT_EQ(frame->getPosition(), Vec2(230 - 28, 103.75f - 2.5f));
    table->setEnableFrame(true, "gave_1.png");
    EXPECT_EQ(table->getFrame(), frame) << "made once";
}

TEST_F(zokUITableViewTest, PageDotsMarkTheSelectedPageAndSpreadEvenly) {
    writeSolidPng("on.png", 10, 10, Color4B::WHITE);
    writeSolidPng("off.png", 10, 10, Color4B::BLACK);
    CPagePoint* dots = CPagePoint::create("on.png", "off.png", 3, 1);
    const auto& points = dots->getPoints();
    ASSERT_EQ(points.size(), 3u);
    // Without a gap the dots stand at 10 * i - 15, that is -15, -5 and 5.
    EXPECT_EQ(points[0]->getPositionX(), -15.f);
    EXPECT_EQ(points[2]->getPositionX(), 5.f);
    // Dots in the same state share one texture object, so comparing pointers is enough to tell
    // selected from unselected.
    Texture2D* on = points[1]->getTexture();
    Texture2D* off = points[0]->getTexture();
    EXPECT_NE(on, off);
    dots->setShowIndex(2);
    EXPECT_EQ(points[2]->getTexture(), on);
    EXPECT_EQ(points[1]->getTexture(), off);
    dots->updatePosition(5.f);
    // (10 + 5) * i - 45 / 2, in whole points.
    EXPECT_EQ(points[0]->getPositionX(), -22.f);
    // 30 - 22.5 is 7.5 and becomes 8, while -22.5 became -22: halves go upwards, so neither
    // truncation nor rounding away from zero would pass.
    EXPECT_EQ(points[2]->getPositionX(), 8.f);
}

}  // namespace
