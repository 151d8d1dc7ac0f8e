/*
 * Makes an autoreleased listener for sets of touches; its callbacks start empty.
 */
#include "engine/events/EventListenerTouchAllAtOnce.h"

namespace tf {

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

}  // namespace tf
