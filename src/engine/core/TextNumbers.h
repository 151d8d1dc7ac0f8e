#pragma once

#include <string_view>

namespace tf {

// `text` without the spaces, tabs and line breaks around it.
std::string_view trimmed(std::string_view text);

// The number a text starts with, after white space and an optional '+' ("12", "-3.5e2",
// "7 apples"); false, with `out` untouched, when it starts with none.
bool leadingNumber(std::string_view text, double& out);

// The same for a text that is a number and nothing else, white space around it aside.
bool wholeNumber(std::string_view text, double& out);

}  // namespace tf
