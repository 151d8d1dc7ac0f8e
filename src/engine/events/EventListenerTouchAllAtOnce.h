#pragma once

#include <functional>
#include <vector>

#include "engine/events/EventListener.h"

namespace tf {

class Event;
class Touch;

// Hears every touch that no one-by-one listener swallowed, a set at a time.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    Callback onTouchesBegan;
    Callback onTouchesMoved;
    Callback onTouchesEnded;
    Callback onTouchesCancelled;

  private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

}  // namespace tf
