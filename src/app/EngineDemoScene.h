#pragma once

#include "engine/scene/Scene.h"

namespace tf {
class LayerColor;
}

namespace tf::app {

// A small screen that shows the engine working until the game's own start-up replaces it:
// a background, the title, a row of four tiles, and a marker that follows the finger. The
// back key (on release) ends the program.
class EngineDemoScene : public Scene {
  public:
    static EngineDemoScene* create();
    bool init() override;

  private:
    EngineDemoScene() = default;
    void moveMarkerTo(const Vec2& point);

    LayerColor* m_marker = nullptr;
};

}  // namespace tf::app
