#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tf::app {

// Strict, locale-independent reading of the numbers on the command line and in scripts: the
// whole text must be the number ("12abc" and "" are not numbers).
class NumberText {
  public:
    static std::optional<uint64_t> toUnsigned(std::string_view text);
    // Finite values only.
    static std::optional<float> toFloat(std::string_view text);
};

}  // namespace tf::app
