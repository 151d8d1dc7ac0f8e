#pragma once

#include "engine/scene/Node.h"

namespace tf {

// The root of a screen: the size of the visible area, placed by its bottom-left corner.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene() = default;
};

}  // namespace tf
