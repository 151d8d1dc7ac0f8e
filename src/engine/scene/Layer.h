#pragma once

#include "engine/scene/Node.h"

namespace tf {

// A full-screen container: the size of the visible area, placed by its bottom-left corner.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;

  protected:
    Layer() = default;
};

}  // namespace tf
