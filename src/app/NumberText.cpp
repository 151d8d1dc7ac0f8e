/*
 * Wraps std::from_chars and accepts a result only when it used up the whole text.
 */
#include "app/NumberText.h"

#include <charconv>
#include <cmath>

namespace tf::app {

std::optional<uint64_t> NumberText::toUnsigned(std::string_view text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // "-1" fails as an unsigned number, and 18446744073709551616 as out of range.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> NumberText::toFloat(std::string_view text) {
    // from_chars takes no leading '+'; people write "+5" now and then.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // With the plus gone, from_chars would read the rest of "+-5" as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    float value = 0.f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", hence the finite test.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace tf::app
