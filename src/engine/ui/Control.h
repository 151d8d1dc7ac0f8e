#pragma once

#include <functional>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace tf {

class Event;
class Touch;

// Base of touchable widgets: enabled / selected / highlighted state, a one-finger touch
// listener on the node (scene-graph priority, swallowing by default), and handlers that run
// on control events. The hit area is the node's own rectangle (0, 0, content size).
class Control : public Node {
  public:
    enum class State { NORMAL, HIGHLIGHTED, DISABLED, SELECTED };

    // Bit flags: several can be combined to register one handler for all of them.
    enum class EventType : unsigned {
        TOUCH_DOWN = 1u << 0,        // a finger went down inside
        DRAG_INSIDE = 1u << 1,       // it moved and is still inside
        DRAG_OUTSIDE = 1u << 2,      // it moved and is still outside
        DRAG_ENTER = 1u << 3,        // it moved from outside to inside
        DRAG_EXIT = 1u << 4,         // it moved from inside to outside
        TOUCH_UP_INSIDE = 1u << 5,   // it lifted inside: the usual "pressed"
        TOUCH_UP_OUTSIDE = 1u << 6,  // it lifted outside
        TOUCH_CANCEL = 1u << 7,      // the system took the touch away
        VALUE_CHANGED = 1u << 8,     // the control's value changed
    };
    using Handler = std::function<void(Ref* sender, EventType event)>;

    bool init() override;

    // `target` only identifies the handler for removal; it is not retained.
    void addTargetWithActionForControlEvents(Ref* target, Handler handler, EventType events);
    // Removes `target`'s handlers for `events`; a null target removes every handler of them.
    void removeTargetWithActionForControlEvents(Ref* target, EventType events);
    // Runs the handlers registered for any of `events`, once per event and handler.
    void sendActionsForControlEvents(EventType events);

    // A disabled control ignores touches and drops a press in progress.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    // Disabled, else selected, else highlighted, else normal.
    State getState() const;

    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;

    // The touch lies in the control's rectangle.
    bool isTouchInside(const Touch* touch) const;

    // Touch handlers of the control's listener.
    virtual bool onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return false; }
    virtual void onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}

  protected:
    Control() = default;
    // Re-lays the control out for its current state.
    virtual void needsLayout() {}
    // The control and every ancestor are visible: only then does it take touches.
    bool isVisibleInScene() const;

  private:
    struct Entry {
        Ref* target;
        EventType events;
        Handler handler;
    };

    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    std::vector<Entry> m_handlers;
    RefPtr<EventListenerTouchOneByOne> m_touchListener;
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasEvent(Control::EventType set, Control::EventType event) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(event)) != 0;
}

}  // namespace tf
