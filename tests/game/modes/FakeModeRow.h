#pragma once

#include <optional>
#include <utility>

#include "game/modes/CModeTable.h"

// A stand-in row of the mode table for one test; the row that was there before (or none) is
// put back afterwards.
class FakeModeRow {
  public:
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
