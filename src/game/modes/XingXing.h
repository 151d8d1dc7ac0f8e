#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace tf {
class LayerColor;
class Node;
class Scene;
}  // namespace tf

// The small layer behind the random-pick announcement. The modes started by a random pick add
// the announcement made by addBackLayer() for one second; it stays hidden, so it shows nothing.
class XingXing : public tf::Layer {
  public:
    static XingXing* create();
    // A scene holding one XingXing.
    static tf::Scene* createScene();

    // A hidden, transparent window-sized layer with the frame "suijikuang.png" in its upper half,
    // `image1` (fully transparent) and `image2` over the frame's centre and,
    // unless `image3` is empty, `image3` beside image2 as its child.
    static tf::LayerColor* addBackLayer(const std::string& image1, const std::string& image2,
                                        const std::string& image3);
    // When the game was started by a random pick, adds that announcement to `scene` at
    // `order` for one second.
    static void showRandomPick(tf::Node* scene, int order, const std::string& image1,
                               const std::string& image2, const std::string& image3 = "");

  protected:
    XingXing() = default;
};
