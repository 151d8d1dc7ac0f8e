#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace tf {
class Event;
class Touch;
}  // namespace tf
class CModeSel_New;

// Lies over the tiles of the mode selection and turns sideways drags into page slides. It never
// swallows, so the tile under the finger still hears the touch and the selection can tell a
// tap from a drag.
class SlideLayer : public tf::Layer {
  public:
    static SlideLayer* create(CModeSel_New* owner);
    ~SlideLayer() override;

    const tf::Vec2& getTouchPos() const { return m_touchPos; }
    void setTouchPos(const tf::Vec2& position) { m_touchPos = position; }

    void onEnter() override;
    void onExit() override;

  protected:
    explicit SlideLayer(CModeSel_New* owner) : m_owner(owner) {}

  private:
    bool onTouchBegan(tf::Touch* touch, tf::Event* event);
    void onTouchMoved(tf::Touch* touch, tf::Event* event);

    CModeSel_New* m_owner;
    tf::Vec2 m_touchPos;
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_listener;
};
