#pragma once

namespace tf {

class Node;

// What the dispatcher hands to listeners. Lives on the stack during one dispatch.
class Event {
  public:
    enum class Type { Touch, Keyboard, Acceleration, Custom, PhysicsContact };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;

    Type getType() const { return m_type; }
    // No further listener receives this event.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called (nullptr for fixed-priority listeners).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

  private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

}  // namespace tf
