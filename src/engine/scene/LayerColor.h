#pragma once

#include "engine/scene/Layer.h"

namespace tf {

// A layer drawn as a solid rectangle of its content size in its colour and opacity.
class LayerColor : public Layer {
  public:
    // The size of the visible area.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& transform) override;

  protected:
    LayerColor() = default;
};

}  // namespace tf
