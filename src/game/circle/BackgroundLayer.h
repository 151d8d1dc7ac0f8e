#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/LayerColor.h"

namespace tf {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace tf

// A colour layer that can carry a background picture covering the screen and can swallow every
// touch, so that nothing under it is touched.
class BackgroundLayer : public tf::LayerColor {
  public:
    static BackgroundLayer* create();
    ~BackgroundLayer() override;

    void setColor4B(const tf::Color4B& color);
    // The picture (a file or a sheet frame), pinned to the screen's top-right corner and
    // scaled to cover the whole screen.
    void setBgSprite(const std::string& name);
    tf::Sprite* getBgSprite() const { return m_bgSprite; }
    void addSwallowTouches();
    void removeSwallowTouches();

  private:
    BackgroundLayer() = default;

    tf::Sprite* m_bgSprite = nullptr;
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_swallow;
};
