#pragma once

#include <functional>

#include "engine/events/EventListener.h"

namespace tf {

class PhysicsContact;

// Hears contacts as they begin. The answer of onContactBegin says whether the two shapes
// collide (the masks permitting); no callback accepts.
class EventListenerPhysicsContact : public EventListener {
  public:
    static EventListenerPhysicsContact* create();

    std::function<bool(PhysicsContact& contact)> onContactBegin;

  private:
    EventListenerPhysicsContact() : EventListener(Type::PhysicsContact) {}
};

}  // namespace tf
