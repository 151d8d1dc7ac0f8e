#pragma once

#include <cstddef>
#include <string>

#include "engine/resources/Value.h"

namespace tf {

// Reads XML property lists: dict, array, string, integer, real, true and false; date and data
// are kept as their text. A file that breaks the format anywhere is rejected as a whole, with
// one log line, so callers see either the file's content or an empty container.
class PlistReader {
  public:
    // The root value of the document, or a null Value when it is malformed. `name` only
    // appears in the log line.
    static Value parse(const char* data, size_t size, const std::string& name);

    // Empty when the document is malformed or its root is not of that kind.
    static ValueMap parseMap(const char* data, size_t size, const std::string& name);
    static ValueVector parseVector(const char* data, size_t size, const std::string& name);
};

}  // namespace tf
