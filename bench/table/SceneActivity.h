#pragma once

#include <unordered_map>

#include "engine/core/Geometry.h"

namespace tf {
class Node;
}

// How busy the screen is after a frame: the live particles of the particle systems on screen,
// and the nodes on screen whose place, turn or size on screen changed since the last count
// (those moved by an action, by a parent or by the game's own update alike).
class SceneActivity {
  public:
    struct Count {
        int particles = 0;
        int movingNodes = 0;
        int busy() const { return particles + movingNodes; }
    };

    // Counts `scene` against the last count; the first count of a scene sees nothing move.
    Count count(const tf::Node& scene);
    void forget() { m_last.clear(); }

  private:
    void visit(const tf::Node& node, const tf::AffineTransform& parent, Count& count);

    std::unordered_map<const tf::Node*, tf::AffineTransform> m_last;
    std::unordered_map<const tf::Node*, tf::AffineTransform> m_now;
};
