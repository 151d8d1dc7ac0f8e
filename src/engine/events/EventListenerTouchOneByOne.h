#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace tf {

class Event;
class Touch;

// Hears touches one at a time. onTouchBegan answers whether the listener claims the touch;
// only a claimed touch's moves, end and cancel reach it. With swallowing on, a claimed touch
// reaches no listener below this one.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    bool isSwallowTouches() const { return m_swallow; }

  private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    bool m_swallow = false;
    std::vector<Touch*> m_claimed;
};

}  // namespace tf
