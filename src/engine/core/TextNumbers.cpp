/*
 * Reads numbers from text with std::from_chars, whose result does not depend on the locale. Both
 * public readers share parsed().
 */
#include "engine/core/TextNumbers.h"

#include <charconv>

namespace tf {

namespace {

// From the first character past white space and a '+': where the number ends, or nullptr.
const char* parsed(std::string_view& text, double& out) {
    // Narrows the caller's view, so wholeNumber() can compare the returned end with the end of the
    // trimmed text. For " +12 " both lie just after the 2; for "7 apples" they differ.
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Empty text and numbers out of range for a double fail here, before out is written.
    if (error != std::errc() || end == text.data()) return nullptr;
    out = number;
    return end;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    const size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool leadingNumber(std::string_view text, double& out) {
    return parsed(text, out) != nullptr;
}

bool wholeNumber(std::string_view text, double& out) {
    double number = 0.0;
    const char* end = parsed(text, number);
    if (!end || end != text.data() + text.size()) return false;
    out = number;
    return true;
}

}  // namespace tf
