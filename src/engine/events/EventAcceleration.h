/*
 * Carries its own copy of an accelerometer reading through the dispatcher, tagged with the type
 * that selects acceleration listeners.
 */
#pragma once

#include "engine/events/Acceleration.h"
#include "engine/events/Event.h"

namespace tf {

class EventAcceleration : public Event {
  public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::Acceleration), m_acc(acc) {}

    const Acceleration& getAcceleration() const { return m_acc; }

  private:
    Acceleration m_acc;
};

}  // namespace tf
