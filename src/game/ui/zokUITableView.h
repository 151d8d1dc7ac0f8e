#pragma once

#include <functional>
#include <string>

#include "engine/actions/CallFuncN.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

class zokNodeFrame;

// The engine's table view driven by call-function actions: the owner builds or refreshes the
// current cell in the cell process callback (calling addCell() when there is none to reuse),
// and hears taps through the cell touch callback. The widget's origin is its middle.
class zokUITableView : public tf::Node,
                       public tf::TableViewDataSource,
                       public tf::TableViewDelegate {
  public:
    using CellSizeFunction = std::function<tf::Size(zokUITableView*, int)>;

    // `vertical` false makes the table scroll sideways.
    static zokUITableView* create(const tf::Size& viewSize, const tf::Size& cellSize,
                                  bool vertical);
    ~zokUITableView() override;

    void setDirection(bool horizontal);
    void setCellCount(int count) { m_cellCount = count; }
    int getCellCount() const { return m_cellCount; }
    // A new empty cell of the current index and its size; it becomes the current cell.
    tf::TableViewCell* addCell();
    tf::TableViewCell* getCurrentCell() const { return m_currentCell; }
    int getCurrentIndex() const { return m_currentIndex; }
    tf::TableView* getTableView() const { return m_tableView; }
    void reloadData();
    void updateCellAtIndex(int index);
    void removeCellAtIndex(int index);
    // Runs the cell process callback, or the cell show callback, for every cell in sight.
    void refreshTable();
    void onShowTable();
    // A frame picture around the table, made once.
    void setEnableFrame(bool enable, const std::string& image);
    zokNodeFrame* getFrame() const { return m_frame; }

    void setBounceable(bool bounceable);
    void setMoveCheckCallback(tf::ScrollView::MoveCheck check);
    void setTabelViewNonFixCellSizeCallback(CellSizeFunction function);
    void setScrollListener(tf::ScrollViewDelegate* listener) { m_scrollListener = listener; }
    const tf::Vec2& getOriginContentOffset() const { return m_originContentOffset; }
    void setOriginContentOffset(const tf::Vec2& offset) { m_originContentOffset = offset; }
    tf::TableViewCell* getTouchedCell() const { return m_touchedCell; }
    int getTouchedIndex() const { return m_touchedIndex; }

    void setCellTouchCallback(tf::CallFuncN* callback) { m_cellTouchCallback = callback; }
    tf::CallFuncN* getCellTouchCallback() const { return m_cellTouchCallback.get(); }
    void setCellProcessCallback(tf::CallFuncN* callback) { m_cellProcessCallback = callback; }
    tf::CallFuncN* getCellProcessCallback() const { return m_cellProcessCallback.get(); }
    void setCellSizeCallback(tf::CallFuncN* callback) { m_cellSizeCallback = callback; }
    tf::CallFuncN* getCellSizeCallback() const { return m_cellSizeCallback.get(); }
    void setCellShowCallback(tf::CallFuncN* callback) { m_cellShowCallback = callback; }
    tf::CallFuncN* getCellShowCallback() const { return m_cellShowCallback.get(); }

    // Data source and delegate of the engine table.
    int numberOfCellsInTableView(tf::TableView* /*table*/) override { return m_cellCount; }
    tf::TableViewCell* tableCellAtIndex(tf::TableView* table, int idx) override;
    tf::Size cellSizeForTable(tf::TableView* /*table*/) override { return m_cellSize; }
    tf::Size tableCellSizeForIndex(tf::TableView* table, int idx) override;
    void tableCellTouched(tf::TableView* table, tf::TableViewCell* cell) override;
    void scrollViewDidScroll(tf::ScrollView* view) override;

  protected:
    zokUITableView() = default;

  private:
    bool initTable(const tf::Size& viewSize, const tf::Size& cellSize, bool vertical);
    tf::Size sizeOfCell(int index);
    void runWithCells(tf::CallFuncN* callback);
    static void run(tf::CallFuncN* callback, tf::Node* target);

    tf::TableView* m_tableView = nullptr;
    int m_cellCount = 0;
    int m_currentIndex = 0;
    tf::TableViewCell* m_currentCell = nullptr;
    tf::Size m_viewSize;
    tf::Size m_cellSize;
    tf::RefPtr<tf::TableViewCell> m_touchedCell;
    int m_touchedIndex = tf::TableViewCell::INVALID_INDEX;
    tf::Vec2 m_originContentOffset;
    zokNodeFrame* m_frame = nullptr;
    tf::ScrollViewDelegate* m_scrollListener = nullptr;
    CellSizeFunction m_nonFixedCellSize;
    tf::RefPtr<tf::CallFuncN> m_cellTouchCallback;
    tf::RefPtr<tf::CallFuncN> m_cellProcessCallback;
    tf::RefPtr<tf::CallFuncN> m_cellSizeCallback;
    tf::RefPtr<tf::CallFuncN> m_cellShowCallback;
};
