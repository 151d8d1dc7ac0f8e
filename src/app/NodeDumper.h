#pragma once

#include <string>
#include <string_view>

namespace tf {
class Node;
struct AffineTransform;
}  // namespace tf

namespace tf::app {

// Writes a node tree as one line of JSON for scripts and tests: per node its type, name, tag,
// position, anchor, size, scale, rotation, visibility, opacity, colour, shown text and picture
// (when it has them), "box" (its rectangle in window design points: [x, y, w, h]) and its
// children in drawing order.
class NodeDumper {
  public:
    static std::string dump(const Node& root);

    // A JSON string literal; bytes that are not UTF-8 become U+FFFD so the line stays JSON.
    static void appendString(std::string& out, std::string_view text);
    // Shortest text that reads back as the same float; null for NaN and infinities.
    static void appendNumber(std::string& out, float value);

  private:
    static void appendNode(std::string& out, const Node& node,
                           const AffineTransform& parentToWorld);
};

}  // namespace tf::app
