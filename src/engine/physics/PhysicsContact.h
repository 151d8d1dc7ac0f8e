#pragma once

#include "engine/events/Event.h"

namespace tf {

class PhysicsShape;

// The beginning of a touch between two shapes, as a contact listener hears it.
class PhysicsContact : public Event {
  public:
    PhysicsContact(PhysicsShape* a, PhysicsShape* b)
        : Event(Type::PhysicsContact), m_shapeA(a), m_shapeB(b) {}

    PhysicsShape* getShapeA() const { return m_shapeA; }
    PhysicsShape* getShapeB() const { return m_shapeB; }
    // Cleared by any listener that answers false: the two shapes then pass through each other.
    bool isAccepted() const { return m_accepted; }
    void refuse() { m_accepted = false; }

  private:
    PhysicsShape* m_shapeA;
    PhysicsShape* m_shapeB;
    bool m_accepted = true;
};

}  // namespace tf
