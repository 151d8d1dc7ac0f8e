#pragma once

#include <string>

#include "engine/events/Event.h"

namespace tf {

// An event the game names itself; the user data belongs to whoever dispatches it.
class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name) : Event(Type::Custom), m_name(std::move(name)) {}

    const std::string& getEventName() const { return m_name; }
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }

  private:
    std::string m_name;
    void* m_userData = nullptr;
};

}  // namespace tf
