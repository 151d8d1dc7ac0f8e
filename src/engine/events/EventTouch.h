/*
 * Carries a touch phase, fixed at construction, with the touches it concerns, a list that stays
 * empty until setTouches() replaces it.
 */
#pragma once

#include <vector>

#include "engine/events/Event.h"

namespace tf {

class Touch;

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    explicit EventTouch(EventCode code) : Event(Type::Touch), m_code(code) {}

    EventCode getEventCode() const { return m_code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    void setTouches(std::vector<Touch*> touches) { m_touches = std::move(touches); }

  private:
    EventCode m_code;
    // Plain pointers, not retained: the touches must outlive their use through this event.
    std::vector<Touch*> m_touches;
};

}  // namespace tf
