#pragma once

#include <optional>
#include <utility>

#include "game/catalogue/CModeTable.h"

// A stand-in row of the mode table for one test; the row that was there before (or none) is
// put back afterwards.
class FakeModeRow {
  public:
    // The pictures and pop-up of the table's row of `mode`, with `subModes` sub-modes, plain
    // events and no starter, to fill in for a test.
    static CModeTable::Row basedOn(int mode, int subModes) {
        const CModeTable::Row* real = table()->find(mode);
        CModeTable::Row row = real ? *real : CModeTable::Row{.mode = mode};
        row.subModes.resize(static_cast<size_t>(subModes));
        row.prefix = CModeTable::EventPrefix::Dash;
        row.plainEventFirst = false;
        row.start = nullptr;
        return row;
    }
    // The table's row of `mode` as a mode that is not built.
    static CModeTable::Row unbuilt(int mode) {
        CModeTable::Row row = basedOn(mode, 0);
        if (const CModeTable::Row* real = table()->find(mode)) row.subModes = real->subModes;
        return row;
    }

    explicit FakeModeRow(CModeTable::Row row) : m_mode(row.mode) {
        if (const CModeTable::Row* old = table()->find(m_mode)) m_saved = *old;
        table()->add(std::move(row));
    }
    ~FakeModeRow() {
        if (m_saved) {
            table()->add(*m_saved);
        } else {
            table()->remove(m_mode);
        }
    }
    FakeModeRow(const FakeModeRow&) = delete;
    FakeModeRow& operator=(const FakeModeRow&) = delete;

    static CModeTable* table() { return CSingleton<CModeTable>::getInstance(); }

  private:
    int m_mode;
    std::optional<CModeTable::Row> m_saved;
};
