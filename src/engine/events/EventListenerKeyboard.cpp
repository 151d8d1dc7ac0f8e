/*
 * Makes an autoreleased keyboard listener whose two callbacks start out empty.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace tf {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

}  // namespace tf
