/*
 * Makes an autoreleased contact listener with an empty callback, which the caller fills in
 * afterwards.
 */
#include "engine/physics/EventListenerPhysicsContact.h"

namespace tf {

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    auto* listener = new EventListenerPhysicsContact();
    listener->autorelease();
    return listener;
}

}  // namespace tf
