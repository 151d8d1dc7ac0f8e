#pragma once

#include "engine/core/RefPtr.h"
#include "game/circle/BasicLayer.h"

class CircleLayer;
class TipLayer;

namespace tf {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace tf

// Takes every tap on the play scene: a finger lifted is one tap for the play layer, or, in the
// tutorial, first for the tip layer.
class TouchLayer : public BasicLayer {
  public:
    static TouchLayer* create(CircleLayer* circleLayer, TipLayer* tipLayer = nullptr);
    ~TouchLayer() override;
    bool init() override;

    bool onTouchBegan(tf::Touch* touch, tf::Event* event);
    void onTouchMoved(tf::Touch* touch, tf::Event* event);
    void onTouchEnded(tf::Touch* touch, tf::Event* event);

  private:
    TouchLayer() = default;
    void helpTap();

    CircleLayer* m_circleLayer = nullptr;
    TipLayer* m_tipLayer = nullptr;
    tf::RefPtr<tf::EventListenerTouchOneByOne> m_listener;
};
