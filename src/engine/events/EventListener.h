#pragma once

#include "engine/core/Ref.h"

namespace tf {

class Node;

// Base of all listeners. A listener is registered with the EventDispatcher either on a node
// (it then hears events while the node is running and not paused, in drawing order, topmost
// first) or with a fixed priority. The dispatcher retains it while registered.
class EventListener : public Ref {
  public:
    enum class Type {
        TouchOneByOne,
        TouchAllAtOnce,
        Keyboard,
        Acceleration,
        Custom,
        PhysicsContact
    };

    Type getType() const { return m_type; }
    // A disabled listener stays registered but hears nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool isPaused() const { return m_paused; }
    bool isRegistered() const { return m_registered; }
    Node* getSceneGraphNode() const { return m_node; }
    int getFixedPriority() const { return m_fixedPriority; }

  protected:
    explicit EventListener(Type type) : m_type(type) {}

  private:
    friend class EventDispatcher;

    Type m_type;
    bool m_enabled = true;
    bool m_paused = false;
    bool m_registered = false;
    Node* m_node = nullptr;
    int m_fixedPriority = 0;
    unsigned long m_serial = 0;  // order of registration
};

}  // namespace tf
