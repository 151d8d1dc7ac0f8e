#pragma once

#include "engine/scene/Node.h"

namespace tf {

// One row (or column) of a table view. The table places it by its bottom-left corner and
// hands it back to its data source for another index when it scrolls out of sight.
class TableViewCell : public Node {
  public:
    static constexpr int INVALID_INDEX = -1;

    static TableViewCell* create();

    int getIdx() const { return m_idx; }
    void setIdx(int idx) { m_idx = idx; }
    // Forgets the index: the cell is waiting to be reused.
    virtual void reset() { m_idx = INVALID_INDEX; }

  protected:
    TableViewCell() = default;

  private:
    int m_idx = INVALID_INDEX;
};

}  // namespace tf
