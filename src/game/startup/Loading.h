#pragma once

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace tf {
class Scene;
class Texture2D;
}  // namespace tf

// The splash on white shown at start-up while the first background picture loads in the
// background; the main menu follows once every load has completed.
class Loading : public tf::Layer {
  public:
    // The first scene the program runs: an empty scene holding one Loading layer.
    static tf::Scene* createScene();
    static Loading* create();
    bool init() override;

    // Completion of one asynchronous load (the texture is null when the picture failed).
    void loadingCallBack(tf::Texture2D* texture);
    // Shows the one main menu in place of the running scene.
    void turnToHelloScene();

  private:
    Loading() = default;

    tf::Size m_visibleSize;
    int m_expectedLoads = 0;
    int m_finishedLoads = 0;
};
