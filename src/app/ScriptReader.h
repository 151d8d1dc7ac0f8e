#pragma once

#include <istream>
#include <string>

#include "app/ScriptCommand.h"

namespace tf::app {

// Reads script commands one line at a time, so a driver on standard input can send the next
// command after it has read the answer to the last one. Blank lines and lines starting with
// '#' are skipped.
class ScriptReader {
  public:
    // Blank: a line with no command (parseLine only). End: no more input (next only).
    enum class Status { Command, Blank, End, Error };

    explicit ScriptReader(std::istream& input) : m_input(input) {}

    // The next command; on Error, `error` reads "script line N: ...".
    Status next(ScriptCommand& command, std::string& error);

    static Status parseLine(const std::string& text, int lineNumber, ScriptCommand& command,
                            std::string& error);

  private:
    std::istream& m_input;
    int m_lineNumber = 0;
};

}  // namespace tf::app
