/*
 * Ties the acceleration listener type to a single callback; the private constructor leaves
 * create() as the way to get one, already autoreleased.
 */
#pragma once

#include <functional>

#include "engine/events/Acceleration.h"
#include "engine/events/EventListener.h"

namespace tf {

class Event;

class EventListenerAcceleration : public EventListener {
  public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(Callback callback);

    Callback onAccelerationEvent;

  private:
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

}  // namespace tf
