/*
 * Couples one event name with the callback that hears it.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace tf {

class EventCustom;

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
  public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return m_eventName; }
    Callback onCustomEvent;

  private:
    EventListenerCustom() : EventListener(Type::Custom) {}

    // Set in create() alone; with no setter, the name stays the same while the listener is
    // registered.
    std::string m_eventName;
};

}  // namespace tf
