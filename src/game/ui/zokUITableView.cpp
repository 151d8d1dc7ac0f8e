/*
 * Acts as both data source and delegate of an engine TableView and answers its requests by running
 * the owner's actions. For a cell request, the index and the reusable cell go into m_currentIndex
 * and m_currentCell, the process callback fills that cell or replaces it through addCell(), and
 * whatever m_currentCell then holds goes back to the engine. Size requests and taps also store
 * their state in members before the callback runs, so it can be read through the getters. The cell
 * count must be set before reloadData().
 */
#include "game/ui/zokUITableView.h"

#include "game/ui/zokNodeFrame.h"

using namespace tf;

zokUITableView* zokUITableView::create(const Size& viewSize, const Size& cellSize, bool vertical) {
    return tf::createWith(new zokUITableView(), [&](zokUITableView* table) {
        return table->initTable(viewSize, cellSize, vertical);
    });
}

zokUITableView::~zokUITableView() {
    // The engine table does not hold its data source; it must not call back into a dead one.
    if (m_tableView) {
        // A widget whose initTable() failed before the table was made has nothing to detach, hence
        // the null check.
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
}

bool zokUITableView::initTable(const Size& viewSize, const Size& cellSize, bool vertical) {
    if (!init()) return false;
    // Both sizes are stored before the table is created with this object as its data source, so a
    // size asked for from then on is already right.
    m_viewSize = viewSize;
    m_cellSize = cellSize;
    m_tableView = TableView::create(this, viewSize);
    if (!m_tableView) return false;
    m_tableView->setDelegate(this);
    m_tableView->setDirection(vertical ? ScrollView::Direction::VERTICAL
                                       : ScrollView::Direction::HORIZONTAL);
    m_tableView->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    setContentSize(viewSize);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addChild(m_tableView);
    return true;
}

// The flag has the opposite sense to the one of create(): true here scrolls sideways, true there
// scrolls up and down.
void zokUITableView::setDirection(bool horizontal) {
    m_tableView->setDirection(horizontal ? ScrollView::Direction::HORIZONTAL
                                         : ScrollView::Direction::VERTICAL);
}

Size zokUITableView::sizeOfCell(int index) {
    return m_nonFixedCellSize ? m_nonFixedCellSize(this, index) : m_cellSize;
}

TableViewCell* zokUITableView::addCell() {
    TableViewCell* cell = TableViewCell::create();
    cell->setIdx(m_currentIndex);
    cell->setContentSize(sizeOfCell(m_currentIndex));
    m_currentCell = cell;
    return cell;
}

void zokUITableView::run(CallFuncN* callback, Node* target) {
    if (!callback) return;
    // The extra reference keeps the action alive if the callback replaces itself through one of
    // the setters while it runs.
    RefPtr<CallFuncN> hold(callback);
    hold->setTarget(target);
    hold->executeWith(target);
}

TableViewCell* zokUITableView::tableCellAtIndex(TableView* table, int idx) {
    m_currentIndex = idx;
    // With no cell to reuse this is null, and so is the target the callback receives; that is its
    // cue to call addCell().
    m_currentCell = table->dequeueCell();
    run(m_cellProcessCallback.get(), m_currentCell);
    // A process callback that built nothing still leaves the table a cell to place.
    if (!m_currentCell) addCell();
    // A reused cell still carries the index, and below the size, of the row it showed before.
    m_currentCell->setIdx(idx);
    if (m_nonFixedCellSize) m_currentCell->setContentSize(m_nonFixedCellSize(this, idx));
    return m_currentCell;
}

Size zokUITableView::tableCellSizeForIndex(TableView*, int idx) {
    m_currentIndex = idx;
    run(m_cellSizeCallback.get(), this);
    return sizeOfCell(idx);
}

void zokUITableView::tableCellTouched(TableView*, TableViewCell* cell) {
    m_touchedCell = cell;
    m_touchedIndex = cell ? cell->getIdx() : TableViewCell::INVALID_INDEX;
    run(m_cellTouchCallback.get(), cell);
}

void zokUITableView::scrollViewDidScroll(ScrollView* view) {
    if (m_scrollListener) m_scrollListener->scrollViewDidScroll(view);
}

void zokUITableView::reloadData() {
    m_tableView->reloadData();
}

void zokUITableView::updateCellAtIndex(int index) {
    if (index >= 0 && index < m_cellCount) m_tableView->updateCellAtIndex(index);
}

void zokUITableView::removeCellAtIndex(int index) {
    if (index < 0 || index >= m_cellCount) return;
    // The count drops first because the reload reads it back through numberOfCellsInTableView().
    --m_cellCount;
    m_tableView->removeCellAtIndex(index);
    m_tableView->reloadData();
}

void zokUITableView::runWithCells(CallFuncN* callback) {
    for (TableViewCell* cell : m_tableView->getVisibleCells()) {
        m_currentIndex = cell->getIdx();
        m_currentCell = cell;
        run(callback, cell);
    }
}

void zokUITableView::refreshTable() {
    runWithCells(m_cellProcessCallback.get());
}

void zokUITableView::onShowTable() {
    runWithCells(m_cellShowCallback.get());
}

void zokUITableView::setEnableFrame(bool enable, const std::string& image) {
    if (!enable || m_frame) return;
    // With a 400 x 300 view and 100 x 100 cells the frame is 415 x 315, and its middle lands at
    // (200.5, 152.5), close to the view's own middle.
    const Size size(m_viewSize.width + 0.15f * m_cellSize.width,
                    m_viewSize.height + 0.15f * m_cellSize.height);
    m_frame = zokNodeFrame::create(size, image);
    if (!m_frame) return;
    m_frame->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_frame->setPosition(size.width / 2.f - 0.07f * m_cellSize.width,
                         size.height / 2.f - 0.05f * m_cellSize.height);
    addChild(m_frame, -10);
}

void zokUITableView::setBounceable(bool bounceable) {
    m_tableView->setBounceable(bounceable);
}

void zokUITableView::setMoveCheckCallback(ScrollView::MoveCheck check) {
    m_tableView->setMoveCheckCallback(std::move(check));
}

void zokUITableView::setTabelViewNonFixCellSizeCallback(CellSizeFunction function) {
    m_nonFixedCellSize = std::move(function);
}
