/*
 * Builds an autoreleased listener from an event name and a callback; the dispatcher retains it
 * once registered.
 */
#include "engine/events/EventListenerCustom.h"

namespace tf {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    auto* listener = new EventListenerCustom();
    listener->m_eventName = eventName;
    listener->onCustomEvent = std::move(callback);
    listener->autorelease();
    return listener;
}

}  // namespace tf
