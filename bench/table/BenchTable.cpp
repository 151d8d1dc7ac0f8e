/*
 * Turns the collected rows into a Markdown table followed by a numbered list of notes. An empty
 * value string marks a failed row: addFailed stores it, allMeasured looks for it, and print shows
 * dashes and "failed" for it.
 */
#include "BenchTable.h"

#include <cstdio>

namespace {

std::string number(double value, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void BenchTable::addFailed(const std::string& measure, std::optional<double> goal,
                           const std::string& reason) {
    m_rows.push_back({measure, "", 0.0, goal, "not measured: " + reason});
}

bool BenchTable::allMeasured() const {
    for (const Row& row : m_rows) {
        if (row.value.empty()) return false;
    }
    return true;
}

void BenchTable::print(std::ostream& out, const std::string& heading) const {
    out << heading << "\n\n";
    out << "| # | Measure | Measured | Ratio | Goal | Met |\n";
    out << "|---|---------|----------|-------|------|-----|\n";
    int index = 0;
    for (const Row& row : m_rows) {
        ++index;
        // Tested before the goal, because a failed row carries ratio 0.0 and would otherwise count
        // as met. With a goal of 1.3, a ratio of 1.3 gives "yes" and 1.301 gives "no".
        const bool measured = !row.value.empty();
        out << "| " << index << " | " << row.measure << " | " << (measured ? row.value : "—")
            << " | " << (measured ? number(row.ratio, "%.3f") : "—") << " | "
            << (row.goal ? "≤ " + number(*row.goal, "%g") : "—") << " | "
            << (!measured                ? "failed"
                : !row.goal              ? "—"
                : row.ratio <= *row.goal ? "yes"
                                         : "no")
            << " |\n";
    }
    out << "\nHow each row is measured:\n";
    // Restarts the count so that note n belongs to row n.
    index = 0;
    for (const Row& row : m_rows) out << ++index << ". " << row.note << "\n";
}
