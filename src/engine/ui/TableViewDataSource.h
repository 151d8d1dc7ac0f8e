#pragma once

#include "engine/core/Geometry.h"

namespace tf {

class TableView;
class TableViewCell;

// Supplies a table view's cells. Sizes are asked for every index whenever the table lays
// itself out (reloadData); cells only for the indices in sight.
class TableViewDataSource {
  public:
    virtual ~TableViewDataSource() = default;

    // Size of every cell of a table whose cells are all alike.
    virtual Size cellSizeForTable(TableView* /*table*/) { return Size::ZERO; }
    // Size of the cell at `idx`; override for cells of different sizes.
    virtual Size tableCellSizeForIndex(TableView* table, int /*idx*/) {
        return cellSizeForTable(table);
    }
    // The cell to show at `idx`: typically table->dequeueCell(), refreshed, or a new cell
    // when there is none to reuse.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace tf
