#pragma once

#include <string>

namespace tf {
class Node;
}  // namespace tf

// The circle game's dark bars with an icon and a digit count (best circles, star balance).
class BestBar {
  public:
    // A bar from `frame` with `icon` left and `count` in the white digits; its width follows
    // the count, plus `extra` points.
    static tf::Node* create(const std::string& frame, const std::string& icon, int count,
                            float extra);
};
