#include <gtest/gtest.h>

#include <set>

#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "engine/ui/UiFixture.h"

namespace tf {
namespace {

// 100 rows of 10 points; counts the cells it had to make.
struct Rows : TableViewDataSource, TableViewDelegate {
    int count = 100;
    int made = 0;
    std::vector<int> touched;
    std::vector<int> highlighted;
    std::set<TableViewCell*> seen;

    Size cellSizeForTable(TableView*) override { return Size(40, 10); }
    int numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, int) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            cell->setContentSize(Size(40, 10));
            ++made;
        }
        seen.insert(cell);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        touched.push_back(cell->getIdx());
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        highlighted.push_back(cell->getIdx());
    }
};

class TableViewTest : public test::UiFixture {
  protected:
    // A 40 x 40 table at (12, 12), cell 0 at the top.
    TableView* makeTable() {
        TableView* table = TableView::create(&rows, Size(40, 40));
        table->setDelegate(&rows);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->setPosition(12, 12);
        scene()->addChild(table);
        table->reloadData();
        return table;
    }
    static std::vector<int> visible(TableView* table) {
        std::vector<int> out;
        for (TableViewCell* cell : table->getVisibleCells()) out.push_back(cell->getIdx());
        return out;
    }
    Rows rows;
};

TEST_F(TableViewTest, ShowsOnlyTheCellsInSightAndReusesThemWhileScrolling) {
    TableView* table = makeTable();
    EXPECT_EQ(visible(table), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(table->getContentSize(), Size(40, 1000));
    // Cell 0 hangs from the top of the view.
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2::ZERO), Vec2(12, 42));

    // Scroll through the whole list in steps of 5 points; the lowest offset shows the top.
    const Vec2 top = table->getMinContainerOffset();
    EXPECT_EQ(table->getContentOffset(), top);
    for (float y = top.y; y <= 0.f; y += 5.f) {
        table->setContentOffset(Vec2(0, y));
        std::vector<int> shown = visible(table);
        ASSERT_FALSE(shown.empty());
        // Contiguous and in index order.
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], shown[i - 1] + 1);
        EXPECT_LE(shown.size(), 5u);
        for (TableViewCell* cell : table->getVisibleCells()) {
            EXPECT_EQ(cell->getParent(), table->getContainer());
            EXPECT_EQ(cell->getPosition(), table->offsetFromIndex(cell->getIdx()));
        }
    }
    EXPECT_EQ(visible(table), (std::vector<int>{96, 97, 98, 99}));
    EXPECT_LE(rows.made, 6);
    EXPECT_EQ(rows.seen.size(), size_t(rows.made));

    table->setContentOffset(top + Vec2(0, 15));
    EXPECT_EQ(visible(table), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(TableViewTest, ATapReachesTheCellUnderTheFingerAndADragDoesNot) {
    TableView* table = makeTable();
    tap(Vec2(30, 47));  // 5 points below the top: cell 0
    tap(Vec2(30, 14));  // near the bottom of the view: cell 3
    EXPECT_EQ(rows.touched, (std::vector<int>{0, 3}));
    EXPECT_EQ(rows.highlighted, (std::vector<int>{0, 3}));

    rows.touched.clear();
    swipe(Vec2(30, 20), Vec2(0, 10), 2);  // a drag that starts on cell 2
    EXPECT_TRUE(rows.touched.empty());
    frames(120);

    // After scrolling, the same spot is a later cell.
    rows.touched.clear();
    table->setContentOffset(Vec2(0, table->getMinContainerOffset().y + 500));
    const int under =
        table->indexFromOffset(table->getContainer()->convertToNodeSpace(Vec2(30, 37)));
    EXPECT_EQ(under, 51);  // 500 points scrolled, 15 below the top
    tap(Vec2(30, 37));
    EXPECT_EQ(rows.touched, (std::vector<int>{51}));
    // Outside the view nothing is touched.
    tap(Vec2(30, 58));
    EXPECT_EQ(rows.touched.size(), 1u);
    table->setDelegate(nullptr);
}

TEST_F(TableViewTest, ReloadAndRemoveFollowTheDataSource) {
    TableView* table = makeTable();
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(visible(table), (std::vector<int>{0, 1}));
    // A short list still starts at the top of the view.
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2::ZERO), Vec2(12, 42));
    rows.count = 1;
    table->removeCellAtIndex(0);
    EXPECT_EQ(visible(table), (std::vector<int>{0}));
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(visible(table).empty());
    tap(Vec2(30, 37));
    EXPECT_TRUE(rows.touched.empty());
}

}  // namespace
}  // namespace tf
