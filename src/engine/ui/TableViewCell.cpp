/*
 * Builds table cells as plain nodes that start without an index.
 */
#include "engine/ui/TableViewCell.h"

namespace tf {

TableViewCell* TableViewCell::create() {
    return createWith(new TableViewCell(), [](TableViewCell* cell) { return cell->init(); });
}

}  // namespace tf
