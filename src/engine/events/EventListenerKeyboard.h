/*
 * Keeps separate callbacks for key press and key release, each given the key code beside the
 * event.
 */
#pragma once

#include <functional>

#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListener.h"

namespace tf {

class EventListenerKeyboard : public EventListener {
  public:
    using Callback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static EventListenerKeyboard* create();

    // Empty until assigned, since create() takes no callbacks.
    Callback onKeyPressed;
    Callback onKeyReleased;

  private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace tf
