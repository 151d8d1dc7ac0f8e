#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The one table `make bench` prints: a row per measure, each a ratio against its goal, and
// under it one note per row saying how the row was measured.
class BenchTable {
  public:
    struct Row {
        std::string measure;
        // What was measured, with its unit ("3.1 ms"); empty when the measure failed.
        std::string value;
        double ratio = 0.0;
        // None for a row that only shows where the time goes.
        std::optional<double> goal;
        std::string note;
    };

    void add(Row row) { m_rows.push_back(std::move(row)); }
    // A row that could not be measured: shown as failed, with `reason` as its note.
    void addFailed(const std::string& measure, std::optional<double> goal,
                   const std::string& reason);
    bool allMeasured() const;

    // A Markdown table headed by the date and the machine, then the notes.
    void print(std::ostream& out, const std::string& heading) const;

  private:
    std::vector<Row> m_rows;
};
