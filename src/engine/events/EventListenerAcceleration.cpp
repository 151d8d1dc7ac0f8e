/*
 * Wraps a callback in an autoreleased acceleration listener; registering it is what makes the
 * dispatcher retain it.
 */
#include "engine/events/EventListenerAcceleration.h"

namespace tf {

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    auto* listener = new EventListenerAcceleration();
    listener->onAccelerationEvent = std::move(callback);
    listener->autorelease();
    return listener;
}

}  // namespace tf
