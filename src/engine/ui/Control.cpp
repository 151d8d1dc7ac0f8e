/*
 * Turns touches on a node into control events and keeps the flags that make up the control's
 * state. init() routes touches to the onTouch methods, and sendActionsForControlEvents() calls the
 * handlers registered for each event bit. State setters request a new layout only when a flag
 * really changes.
 */
#include "engine/ui/Control.h"

#include <algorithm>

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace tf {

bool Control::init() {
    if (!Node::init()) return false;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    // Kept for the swallow accessors below, which use it without a check, so init() must have
    // succeeded first.
    m_touchListener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler handler, EventType events) {
    if (!handler) return;
    m_handlers.push_back({target, events, std::move(handler)});
}

// A null target matches every entry. Only the given bits are removed: an entry for 6 loses 2 and
// stays with 4, and goes once no bit is left.
void Control::removeTargetWithActionForControlEvents(Ref* target, EventType events) {
    auto mask = static_cast<unsigned>(events);
    for (Entry& entry : m_handlers) {
        if (target && entry.target != target) continue;
        entry.events = static_cast<EventType>(static_cast<unsigned>(entry.events) & ~mask);
    }
    std::erase_if(m_handlers, [](const Entry& e) { return static_cast<unsigned>(e.events) == 0; });
}

void Control::sendActionsForControlEvents(EventType events) {
    // A handler may remove handlers or take the control off the screen.
    RefPtr<Control> self(this);
    // Bits go from lowest to highest, so 5 sends 1, then 4. After the top bit the shift gives 0,
    // which ends the loop.
    for (unsigned bit = 1; bit != 0 && bit <= static_cast<unsigned>(events); bit <<= 1) {
        auto event = static_cast<EventType>(bit);
        if (!hasEvent(events, event)) continue;
        // Handlers are copied because one may change m_handlers while they run. One removed
        // meanwhile still runs for this bit, but not for later ones.
        std::vector<Handler> handlers;
        for (const Entry& entry : m_handlers) {
            if (hasEvent(entry.events, event)) handlers.push_back(entry.handler);
        }
        for (const Handler& handler : handlers) handler(this, event);
    }
}

Control::State Control::getState() const {
    // The order sets the precedence: a disabled control reports DISABLED even while selected.
    if (!m_enabled) return State::DISABLED;
    if (m_selected) return State::SELECTED;
    if (m_highlighted) return State::HIGHLIGHTED;
    return State::NORMAL;
}

void Control::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    needsLayout();
}

void Control::setSwallowTouches(bool swallow) {
    m_touchListener->setSwallowTouches(swallow);
}

bool Control::isSwallowTouches() const {
    return m_touchListener->isSwallowTouches();
}

bool Control::isTouchInside(const Touch* touch) const {
    Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    return Rect(0.f, 0.f, size.width, size.height).containsPoint(p);
}

bool Control::isVisibleInScene() const {
    // One hidden ancestor is enough to hide the control.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

}  // namespace tf
