#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/events/Touch.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace tf {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container) {
    return createWith(new TableView(), [&](TableView* table) {
        return table->initWithDataSource(dataSource, viewSize, container);
    });
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize,
                                   Node* container) {
    if (!initWithViewSize(viewSize, container)) return false;
    m_dataSource = dataSource;
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

int TableView::cellCount() const {
    // The data source may already count fewer entries than the last layout did (a removal in
    // progress); only indices both know about exist.
    int laidOut = static_cast<int>(m_positions.size()) - 1;
    int now =
        m_dataSource
            ? std::max(0, m_dataSource->numberOfCellsInTableView(const_cast<TableView*>(this)))
            : 0;
    return std::min(laidOut, now);
}

// --- layout -------------------------------------------------------------------------------------

void TableView::updateCellPositions() {
    int count = m_dataSource ? std::max(0, m_dataSource->numberOfCellsInTableView(this)) : 0;
    m_positions.assign(1, 0.f);
    m_positions.reserve(count + 1);
    bool vertical = isVertical();
    for (int i = 0; i < count; ++i) {
        Size size = m_dataSource->tableCellSizeForIndex(this, i);
        m_positions.push_back(m_positions.back() +
                              std::max(0.f, vertical ? size.height : size.width));
    }
}

void TableView::updateContentSize() {
    Node* container = getContainer();
    const Size& view = getViewSize();
    float oldHeight = getContentSize().height;
    float total = m_positions.back();
    bool vertical = isVertical();
    // The container is never shorter than the view, so a short top-down list still starts
    // at the top edge of the view.
    ScrollView::setContentSize(vertical ? Size(view.width, std::max(total, view.height))
                                        : Size(std::max(total, view.width), view.height));

    bool restart = !m_laidOut || m_laidOutVertical != vertical ||
                   (vertical && m_laidOutFillOrder != m_fillOrder);
    m_laidOut = true;
    m_laidOutVertical = vertical;
    m_laidOutFillOrder = m_fillOrder;
    Vec2 offset = getContentOffset();
    if (restart) {
        bool topDown = vertical && m_fillOrder == VerticalFillOrder::TOP_DOWN;
        offset = topDown ? Vec2(0.f, getMinContainerOffset().y) : Vec2::ZERO;
    } else if (vertical && m_fillOrder == VerticalFillOrder::TOP_DOWN) {
        // Cell 0 hangs from the container's top: keep the top where it was on screen.
        offset.y -= (getContentSize().height - oldHeight) * container->getScaleY();
    }
    if (!isDragging()) offset = clampToLimits(offset);
    // Placed directly: the caller lays the cells out and reports the scroll once.
    container->setPosition(offset);
}

Vec2 TableView::offsetFromIndex(int idx) const {
    int count = static_cast<int>(m_positions.size()) - 1;
    if (idx < 0 || idx >= count) return Vec2::ZERO;
    if (!isVertical()) return {m_positions[idx], 0.f};
    if (m_fillOrder == VerticalFillOrder::BOTTOM_UP) return {0.f, m_positions[idx]};
    return {0.f, getContentSize().height - m_positions[idx + 1]};
}

int TableView::indexFromOffset(const Vec2& containerPoint) const {
    int count = static_cast<int>(m_positions.size()) - 1;
    if (count <= 0) return TableViewCell::INVALID_INDEX;
    float u = !isVertical() ? containerPoint.x
              : m_fillOrder == VerticalFillOrder::BOTTOM_UP
                  ? containerPoint.y
                  : getContentSize().height - containerPoint.y;
    if (u < 0.f || u > m_positions.back()) return TableViewCell::INVALID_INDEX;
    auto it = std::upper_bound(m_positions.begin(), m_positions.end(), u);
    int idx = static_cast<int>(it - m_positions.begin()) - 1;
    return std::min(idx, count - 1);
}

void TableView::layoutVisibleCells() {
    if (m_inLayout || !m_laidOut) return;
    m_inLayout = true;
    int count = cellCount();
    Node* container = getContainer();
    const Size& view = getViewSize();
    Vec2 offset = getContentOffset();
    // The visible stretch along the fill direction, in container points.
    float a, b;
    if (!isVertical()) {
        float sx = container->getScaleX();
        a = -offset.x / sx;
        b = (view.width - offset.x) / sx;
    } else {
        float sy = container->getScaleY();
        float lo = -offset.y / sy, hi = (view.height - offset.y) / sy;
        if (m_fillOrder == VerticalFillOrder::BOTTOM_UP) {
            a = lo;
            b = hi;
        } else {
            float height = getContentSize().height;
            a = height - hi;
            b = height - lo;
        }
    }
    // Cells overlapping (a, b): start is the first that ends after a, end the last that
    // starts before b. A cell that only touches an edge is out of sight.
    auto first = m_positions.begin(), last = m_positions.begin() + count;
    int start = static_cast<int>(std::upper_bound(first + 1, last + 1, a) - (first + 1));
    int end = static_cast<int>(std::lower_bound(first, last, b) - first) - 1;

    std::vector<RefPtr<TableViewCell>> used = m_usedCells;
    for (const auto& cell : used) {
        int idx = cell->getIdx();
        if (idx < start || idx > end) moveCellOutOfSight(cell.get());
    }
    for (int idx = start; idx <= end; ++idx) {
        if (cellAtIndex(idx) || !m_dataSource) continue;
        if (TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx)) placeCell(idx, cell);
    }
    m_inLayout = false;
}

void TableView::onContentOffsetChanged() {
    layoutVisibleCells();
    ScrollView::onContentOffsetChanged();
}

// --- cells
// ----------------------------------------------------------------------------------------

void TableView::reloadData() {
    clearTouchedCell();
    std::vector<RefPtr<TableViewCell>> used = m_usedCells;
    for (const auto& cell : used) moveCellOutOfSight(cell.get());
    updateCellPositions();
    updateContentSize();
    layoutVisibleCells();
    ScrollView::onContentOffsetChanged();
}

void TableView::updateCellAtIndex(int idx) {
    if (!m_dataSource || idx < 0 || idx >= cellCount()) return;
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    if (TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx)) placeCell(idx, cell);
}

void TableView::removeCellAtIndex(int idx) {
    if (idx < 0 || idx >= static_cast<int>(m_positions.size()) - 1) return;
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
    for (const auto& cell : m_usedCells) {
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    }
    updateCellPositions();
    updateContentSize();
    for (const auto& cell : m_usedCells) cell->setPosition(offsetFromIndex(cell->getIdx()));
    layoutVisibleCells();
    ScrollView::onContentOffsetChanged();
}

TableViewCell* TableView::dequeueCell() {
    if (m_freeCells.empty()) return nullptr;
    TableViewCell* cell = m_freeCells.back().get();
    // Handed out auto-released: the caller adds it to the table or it goes away.
    cell->retain();
    cell->autorelease();
    m_freeCells.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it =
        std::lower_bound(m_usedCells.begin(), m_usedCells.end(), idx,
                         [](const RefPtr<TableViewCell>& c, int i) { return c->getIdx() < i; });
    return it != m_usedCells.end() && (*it)->getIdx() == idx ? it->get() : nullptr;
}

std::vector<TableViewCell*> TableView::getVisibleCells() const {
    std::vector<TableViewCell*> cells;
    cells.reserve(m_usedCells.size());
    for (const auto& cell : m_usedCells) cells.push_back(cell.get());
    return cells;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    RefPtr<TableViewCell> hold(cell);
    if (m_tableDelegate) m_tableDelegate->tableCellWillRecycle(this, cell);
    auto it = std::find(m_usedCells.begin(), m_usedCells.end(), hold);
    if (it == m_usedCells.end()) return;
    m_usedCells.erase(it);
    m_freeCells.push_back(hold);
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void TableView::placeCell(int idx, TableViewCell* cell) {
    RefPtr<TableViewCell> hold(cell);
    // A data source may hand back a cell it still shows elsewhere, or one straight from the
    // free pool without dequeueing it: either way it now belongs at `idx` only.
    std::erase(m_usedCells, hold);
    std::erase(m_freeCells, hold);
    cell->setIdx(idx);
    cell->setIgnoreAnchorPointForPosition(false);
    cell->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    cell->setPosition(offsetFromIndex(idx));
    Node* container = getContainer();
    if (cell->getParent() != container) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container->addChild(cell);
    }
    auto it =
        std::lower_bound(m_usedCells.begin(), m_usedCells.end(), idx,
                         [](const RefPtr<TableViewCell>& c, int i) { return c->getIdx() < i; });
    m_usedCells.insert(it, hold);
}

// --- touches ------------------------------------------------------------------------------------

void TableView::clearTouchedCell() {
    if (!m_touchedCell) return;
    RefPtr<TableViewCell> cell = std::move(m_touchedCell);
    m_touchedCell = nullptr;
    if (m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, cell.get());
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    clearTouchedCell();
    int idx = indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
    if (TableViewCell* cell = cellAtIndex(idx)) {
        m_touchedCell = cell;
        if (m_tableDelegate) m_tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    if (!tracksTouch(touch)) return;
    ScrollView::onTouchMoved(touch, event);
    // A drag is not a tap on the cell it began on.
    if (isTouchMoved()) clearTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!tracksTouch(touch)) return;
    // The delegate may reload the table or take it off the screen.
    RefPtr<TableView> self(this);
    RefPtr<TableViewCell> cell = std::move(m_touchedCell);
    m_touchedCell = nullptr;
    bool tap = cell && !isTouchMoved();
    ScrollView::onTouchEnded(touch, event);
    if (!cell || !m_tableDelegate) return;
    m_tableDelegate->tableCellUnhighlight(this, cell.get());
    // The finger must lift on the cell it went down on, inside the view, and the cell must
    // still be in sight.
    Vec2 world = touch->getLocation();
    bool onCell = cell->getParent() == getContainer() &&
                  cell->getBoundingBox().containsPoint(getContainer()->convertToNodeSpace(world)) &&
                  getViewRect().containsPoint(world);
    if (tap && onCell) m_tableDelegate->tableCellTouched(this, cell.get());
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    if (!tracksTouch(touch)) return;
    clearTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace tf
