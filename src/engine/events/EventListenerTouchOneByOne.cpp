/*
 * Makes an autoreleased listener that has claimed no touch and has swallowing off.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

namespace tf {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

}  // namespace tf
