#pragma once

#include "engine/ui/ScrollViewDelegate.h"

namespace tf {

class TableView;
class TableViewCell;

// Hears about taps on a table view's cells, besides its scrolling.
class TableViewDelegate : public ScrollViewDelegate {
  public:
    // A finger went down and came up on `cell` without dragging the table.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // A finger went down on `cell`; unhighlight follows when it lifts or starts a drag.
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // `cell` scrolled out of sight and is about to wait for reuse.
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

}  // namespace tf
