#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tf {

// Outside text (a script line, a name from a resource file) as a log line may show it: control
// characters and bytes outside ASCII written as \n, \t or \xNN, and anything beyond `limit`
// characters cut and marked with "...".
std::string printableText(std::string_view text, size_t limit = 80);

}  // namespace tf
