#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"

namespace tf {

class TableViewDataSource;
class TableViewDelegate;

// A scroll view that shows a list of cells from a data source. Only the cells in sight exist
// in the container; a cell that scrolls out of sight waits in a pool for dequeueCell(), so a
// long list passes through a handful of nodes.
//
// Vertical tables fill from the container's top (TOP_DOWN: cell 0 at the top) or from its
// bottom (BOTTOM_UP); horizontal tables fill from the left. A freshly laid-out table shows
// cell 0. A tap that does not drag the table reaches the delegate's tableCellTouched.
class TableView : public ScrollView {
  public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // Neither the data source nor the delegate is retained. Call reloadData() once the data
    // source is ready.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // Also the scroll view's delegate, so it hears scrollViewDidScroll as well.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    // Takes effect at the next reloadData().
    void setVerticalFillOrder(VerticalFillOrder order) { m_fillOrder = order; }
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source for the count and the sizes again and rebuilds the cells in sight.
    // The content keeps its place relative to the first cell unless the direction or the fill
    // order changed, which starts again at cell 0.
    void reloadData();
    // Asks the data source for the cell at `idx` again, if that index is in sight.
    void updateCellAtIndex(int idx);
    // Drops the cell at `idx` after the data source has already dropped its entry: later
    // cells move up one index and the table closes the gap.
    void removeCellAtIndex(int idx);
    // A cell waiting for reuse, or null. Only for the data source's tableCellAtIndex.
    TableViewCell* dequeueCell();
    // The cell in sight at `idx`, or null.
    TableViewCell* cellAtIndex(int idx) const;
    // The cells in sight, by index.
    std::vector<TableViewCell*> getVisibleCells() const;

    // Position of cell `idx`'s bottom-left corner in the container.
    Vec2 offsetFromIndex(int idx) const;
    // Index of the cell under a container point, or INVALID_INDEX.
    int indexFromOffset(const Vec2& containerPoint) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  protected:
    TableView() = default;
    bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize, Node* container);
    void onContentOffsetChanged() override;

  private:
    bool isVertical() const { return getDirection() != Direction::HORIZONTAL; }
    int cellCount() const;
    void updateCellPositions();
    void updateContentSize();
    void layoutVisibleCells();
    void moveCellOutOfSight(TableViewCell* cell);
    void placeCell(int idx, TableViewCell* cell);
    void clearTouchedCell();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::BOTTOM_UP;
    // Start of each cell along the fill direction, plus the end of the last one.
    std::vector<float> m_positions{0.f};
    std::vector<RefPtr<TableViewCell>> m_usedCells;  // in sight, sorted by index
    std::vector<RefPtr<TableViewCell>> m_freeCells;  // out of sight, waiting for reuse
    RefPtr<TableViewCell> m_touchedCell;
    bool m_laidOut = false;
    bool m_laidOutVertical = true;
    VerticalFillOrder m_laidOutFillOrder = VerticalFillOrder::BOTTOM_UP;
    bool m_inLayout = false;
};

}  // namespace tf
