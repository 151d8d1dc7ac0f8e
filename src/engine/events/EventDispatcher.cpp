/*
 * Keeps the registered listeners and hands them events in priority order. The handle functions
 * turn platform input into touches or events on the stack; dispatchTouch() serves the touch
 * listeners and dispatchEvent() the others. Both walk a snapshot from listenersInOrder() and ask
 * canHear() before calling a listener, since earlier callbacks may have changed it. Callbacks may
 * also add and remove listeners: m_dispatching counts nested dispatches, and the lists are brought
 * up to date in endDispatch() when the outermost one finishes.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Scene.h"

namespace tf {

namespace {

// Numbers the nodes that have listeners in drawing order (a larger number is drawn later,
// so it is on top).
void numberInDrawingOrder(Node* node,
                          const std::unordered_map<Node*, std::vector<EventListener*>>& wanted,
                          std::unordered_map<Node*, int>& order, int& next) {
    // The loop below stops at the first child whose z is not negative, so the children must be in
    // order first. If a node and its children with z -1, 0 and 2 all have listeners, child -1 gets
    // 0, the node 1, child 0 gets 2 and child 2 gets 3.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawingOrder(children[i], wanted, order, next);
    // Nodes without listeners take no number, but their children are still visited, as those may
    // have some.
    if (wanted.count(node)) order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawingOrder(children[i], wanted, order, next);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// A listener retained elsewhere outlives the dispatcher; with the flag cleared it can be
// registered again.
EventDispatcher::~EventDispatcher() {
    for (auto& l : m_listeners) l->m_registered = false;
    for (auto& l : m_added) l->m_registered = false;
}

// --- registration --------------------------------------------------------------------------

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("addEventListenerWithSceneGraphPriority() needs a listener and a node");
        return;
    }
    if (listener->m_registered) {
        log("event listener registered twice");
        return;
    }
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // This call resets m_paused, so the paused state has to be set after it.
    addListener(listener);
    // A listener of a paused node waits with the node's timers and actions for its resume().
    listener->m_paused =
        Director::hasInstance() && Director::getInstance()->getScheduler()->isTargetPaused(node);
    // A plain pointer: the reference that keeps the listener alive is in m_listeners or m_added,
    // and detach() takes it out of the index as well.
    m_byNode[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener) {
        log("addEventListenerWithFixedPriority() without a listener");
        return;
    }
    if (listener->m_registered) {
        log("event listener registered twice");
        return;
    }
    // A null node marks the listener as one of fixed priority. Negative priorities are served
    // before the scene graph, 0 and above after it.
    listener->m_node = nullptr;
    listener->m_fixedPriority = fixedPriority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 puts it behind the scene graph listeners. The list's reference keeps the returned
    // pointer valid while the listener is registered.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->m_registered = true;
    listener->m_paused = false;
    // A fresh number for each registration: it orders listeners of equal priority, and it lets
    // canHear() tell a listener that was removed and added again from the one in the snapshot.
    listener->m_serial = m_nextSerial++;
    // A listener registered during a dispatch joins after it, so it misses that event.
    if (m_dispatching > 0)
        m_added.emplace_back(listener);
    else
        m_listeners.emplace_back(listener);
}

// Ends a registration. The flag, the claims and the node index change at once, so the listener
// hears nothing more even in the dispatch under way; the owning lists are cleaned here or, during
// a dispatch, in endDispatch(). A second call for the same listener returns early.
void EventDispatcher::detach(EventListener* listener) {
    if (!listener || !listener->m_registered) return;
    listener->m_registered = false;
    // Open claims would otherwise carry over into a later registration, and the listener would
    // hear the rest of touches it had given up.
    if (listener->m_type == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->m_claimed.clear();
    if (Node* node = listener->m_node) {
        auto it = m_byNode.find(node);
        if (it != m_byNode.end()) {
            std::erase(it->second, listener);
            // Empty entries must go, because hasEventListeners() and the drawing order look at the
            // presence of the key alone.
            if (it->second.empty()) m_byNode.erase(it);
        }
        listener->m_node = nullptr;
    }
    auto sameListener = [listener](const RefPtr<EventListener>& l) { return l.get() == listener; };
    if (m_dispatching > 0) {
        // The dispatch in progress still holds it; drop it when the dispatch ends.
        m_needsCompact = true;
    } else {
        // Holds the listener until both lists are settled. Its deletion can destroy objects
        // captured by its callbacks, and their destructors should not run in the middle of an
        // erase.
        RefPtr<EventListener> keep(listener);
        std::erase_if(m_listeners, sameListener);
        std::erase_if(m_added, sameListener);
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    detach(listener);
}

template <class F>
void EventDispatcher::forEachListenerOf(Node* node, bool recursive, F&& f) {
    if (!node) return;
    auto it = m_byNode.find(node);
    if (it != m_byNode.end()) {
        // A copy, because detach() as the function erases from this very vector and may remove its
        // map entry.
        std::vector<EventListener*> listeners = it->second;
        for (EventListener* l : listeners) f(l);
    }
    if (recursive)
        for (Node* child : node->getChildren()) forEachListenerOf(child, true, f);
}

// Also covers children whose parent has no listeners, as the recursion follows the nodes and not
// the index.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [this](EventListener* l) { detach(l); });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Matches are gathered first, since detach() outside a dispatch erases from the lists being
    // walked.
    std::vector<EventListener*> matching;
    for (auto* list : {&m_listeners, &m_added})
        for (auto& l : *list)
            if (l->m_registered && l->m_type == EventListener::Type::Custom &&
                static_cast<EventListenerCustom*>(l.get())->getEventName() == eventName)
                matching.push_back(l);
    for (EventListener* l : matching) detach(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    // During a dispatch this may pick up listeners already detached but not yet erased; detach()
    // returns at once for those.
    for (auto* list : {&m_listeners, &m_added})
        for (auto& l : *list) all.push_back(l);
    for (EventListener* l : all) detach(l);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    // Reaches the listeners registered at this moment; one added later takes its state from the
    // scheduler's paused targets.
    forEachListenerOf(node, recursive, [](EventListener* l) { l->m_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOf(node, recursive, [](EventListener* l) { l->m_paused = false; });
}

bool EventDispatcher::hasEventListeners(Node* node) const {
    return m_byNode.count(node) != 0;
}

// --- ordering ------------------------------------------------------------------------------

bool EventDispatcher::canHear(const Registration& registration) const {
    const EventListener* listener = registration.listener.get();
    // Asked just before a call and not when the snapshot is made, because an earlier callback may
    // have removed, paused or disabled the listener, or taken its node off the stage. A differing
    // serial means that it was registered anew during the dispatch, and then it has to miss this
    // event.
    return m_enabled && listener->m_registered && listener->m_serial == registration.serial &&
           listener->m_enabled && !listener->m_paused &&
           (!listener->m_node || listener->m_node->isRunning());
}

// Builds the snapshot for one listener type: negative fixed priorities, then scene graph listeners
// from the topmost node down, then the other fixed priorities. With fixed priorities -5 and 1 and
// nodes numbered 3 and 1 in drawing order, the result is -5, node 3, node 1, then priority 1.
std::vector<EventDispatcher::Registration> EventDispatcher::listenersInOrder(int type) {
    std::vector<EventListener*> before, graph, after;
    for (auto& l : m_listeners) {
        // Detached listeners can still be in the list while an outer dispatch runs, so they are
        // skipped here.
        if (!l->m_registered || static_cast<int>(l->m_type) != type) continue;
        if (l->m_node)
            graph.push_back(l);
        else
            (l->m_fixedPriority < 0 ? before : after).push_back(l);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        return a->m_fixedPriority != b->m_fixedPriority ? a->m_fixedPriority < b->m_fixedPriority
                                                        : a->m_serial < b->m_serial;
    };
    // std::sort does not keep the order of equal elements; the serial in the comparison settles
    // it.
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);
    if (!graph.empty()) {
        std::unordered_map<Node*, int> order;
        int next = 0;
        Scene* scene =
            Director::hasInstance() ? Director::getInstance()->getRunningScene() : nullptr;
        // Without a running scene the map stays empty, and the next step drops the scene graph
        // listeners altogether.
        if (scene) numberInDrawingOrder(scene, m_byNode, order, next);
        // Listeners of nodes outside the running scene cannot hear anything.
        std::erase_if(graph, [&](const EventListener* l) { return !order.count(l->m_node); });
        std::sort(graph.begin(), graph.end(), [&](const EventListener* a, const EventListener* b) {
            // The larger number was drawn later and goes first, so the listener on top gets a
            // touch before those beneath it.
            const int oa = order[a->m_node], ob = order[b->m_node];
            return oa != ob ? oa > ob : a->m_serial < b->m_serial;
        });
    }
    std::vector<Registration> ordered;
    ordered.reserve(before.size() + graph.size() + after.size());
    for (const auto* list : {&before, &graph, &after})
        for (EventListener* l : *list) ordered.push_back({l, l->m_serial});
    return ordered;
}

// Applies the changes put off during a dispatch: detached listeners go first, then the added ones
// that are still registered join.
void EventDispatcher::endDispatch() {
    if (m_needsCompact) {
        m_needsCompact = false;
        std::erase_if(m_listeners, [](const RefPtr<EventListener>& l) { return !l->m_registered; });
    }
    for (auto& l : m_added) {
        // One removed and registered again during the dispatch is still in the list once.
        const bool listed = std::any_of(m_listeners.begin(), m_listeners.end(),
                                        [&](const RefPtr<EventListener>& e) { return e == l; });
        if (l->m_registered && !listed) m_listeners.push_back(std::move(l));
    }
    m_added.clear();
}

// --- dispatch ------------------------------------------------------------------------------

void EventDispatcher::dispatchTouch(int code, Touch* touch) {
    using Code = EventTouch::EventCode;
    // Offers the touch to the one-by-one listeners, which have to claim it at BEGAN to hear its
    // later phases. The all-at-once listeners follow, unless the touch was swallowed or the event
    // stopped.
    const Code c = static_cast<Code>(code);
    // Holds the touch through the callbacks, since one of them may end or cancel it and so take it
    // out of m_touches.
    RefPtr<Touch> keepTouch(touch);
    // A counter and not a flag, because a callback may dispatch another event; the inner one must
    // leave the lists alone while the outer one is at work.
    ++m_dispatching;
    EventTouch event(c);
    event.setTouches({touch});

    bool swallowed = false;
    {
        // The snapshot holds every listener it names through the callbacks.
        for (const Registration& r :
             listenersInOrder(static_cast<int>(EventListener::Type::TouchOneByOne))) {
            if (!canHear(r)) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(r.listener.get());
            event.setCurrentTarget(l->m_node);
            bool heard = false;
            if (c == Code::BEGAN) {
                if (l->onTouchBegan && l->onTouchBegan(touch, &event)) {
                    heard = true;
                    // The callback may have removed its own listener. detach() has then cleared
                    // the claims, and adding one here would leave it behind.
                    if (l->m_registered) l->m_claimed.push_back(touch);
                }
            } else {
                // A listener that did not claim this touch at BEGAN, or has lost the claim since,
                // gets none of its later phases.
                auto it = std::find(l->m_claimed.begin(), l->m_claimed.end(), touch);
                if (it == l->m_claimed.end()) continue;
                heard = true;
                if (c == Code::MOVED) {
                    if (l->onTouchMoved) l->onTouchMoved(touch, &event);
                } else {
                    // Erased before the callback, which may change m_claimed, for instance by
                    // removing the listener, and so invalidate the iterator.
                    l->m_claimed.erase(it);
                    auto& callback = c == Code::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    if (callback) callback(touch, &event);
                }
            }
            // Only a listener that holds the touch can swallow it. If a swallowing listener on top
            // claims BEGAN, those beneath are not asked, hold no claim, and miss the moves and the
            // end as well.
            if (heard && l->m_swallow) swallowed = true;
            if (swallowed || event.isStopped()) break;
        }
    }
    if (c == Code::ENDED || c == Code::CANCELLED) {
        // Listeners that could not hear the end (paused, disabled) forget the touch as well.
        for (auto& l : m_listeners)
            if (l->m_type == EventListener::Type::TouchOneByOne)
                std::erase(static_cast<EventListenerTouchOneByOne*>(l.get())->m_claimed, touch);
    }

    if (!swallowed && !event.isStopped()) {
        const std::vector<Touch*> touches{touch};
        // Ordered anew after the first pass, whose callbacks may have moved nodes or changed
        // listeners. There are no claims here, so a listener may hear a move or an end without the
        // matching begin.
        for (const Registration& r :
             listenersInOrder(static_cast<int>(EventListener::Type::TouchAllAtOnce))) {
            if (!canHear(r)) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(r.listener.get());
            event.setCurrentTarget(l->m_node);
            auto& callback = c == Code::BEGAN   ? l->onTouchesBegan
                             : c == Code::MOVED ? l->onTouchesMoved
                             : c == Code::ENDED ? l->onTouchesEnded
                                                : l->onTouchesCancelled;
            if (callback) callback(touches, &event);
            if (event.isStopped()) break;
        }
    }
    if (--m_dispatching == 0) endDispatch();
}

// Sends an event to the listeners of its type in order until one stops it. Delivery is finished
// when the call returns, which is why events can live on the caller's stack.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    if (event->getType() == Event::Type::Touch) {
        auto* touchEvent = static_cast<EventTouch*>(event);
        // Each touch goes through with an EventTouch of its own, so stopping or swallowing one
        // does not affect the next, and the event passed in is not marked as stopped.
        for (Touch* touch : touchEvent->getTouches())
            dispatchTouch(static_cast<int>(touchEvent->getEventCode()), touch);
        return;
    }
    const EventListener::Type type =
        event->getType() == Event::Type::Keyboard         ? EventListener::Type::Keyboard
        : event->getType() == Event::Type::Acceleration   ? EventListener::Type::Acceleration
        : event->getType() == Event::Type::PhysicsContact ? EventListener::Type::PhysicsContact
                                                          : EventListener::Type::Custom;
    ++m_dispatching;
    {
        for (const Registration& r : listenersInOrder(static_cast<int>(type))) {
            if (!canHear(r)) continue;
            EventListener* base = r.listener.get();
            event->setCurrentTarget(base->m_node);
            // The static casts below are unchecked. They rely on the type value of both the
            // listener and the event matching their actual class.
            switch (type) {
                case EventListener::Type::Keyboard: {
                    auto* l = static_cast<EventListenerKeyboard*>(base);
                    auto* e = static_cast<EventKeyboard*>(event);
                    auto& callback = e->isPressed() ? l->onKeyPressed : l->onKeyReleased;
                    if (callback) callback(e->getKeyCode(), event);
                    break;
                }
                case EventListener::Type::Acceleration: {
                    auto* l = static_cast<EventListenerAcceleration*>(base);
                    // Listeners get a pointer they can write through; with a new copy for each,
                    // one cannot alter the reading that the next receives.
                    Acceleration acc = static_cast<EventAcceleration*>(event)->getAcceleration();
                    if (l->onAccelerationEvent) l->onAccelerationEvent(&acc, event);
                    break;
                }
                case EventListener::Type::PhysicsContact: {
                    auto* l = static_cast<EventListenerPhysicsContact*>(base);
                    auto* contact = static_cast<PhysicsContact*>(event);
                    // One listener returning false is enough to refuse the contact, while one
                    // without a callback has no say. Later listeners are still called unless the
                    // event was stopped.
                    if (l->onContactBegin && !l->onContactBegin(*contact)) contact->refuse();
                    break;
                }
                default: {
                    auto* l = static_cast<EventListenerCustom*>(base);
                    auto* e = static_cast<EventCustom*>(event);
                    // Custom listeners share one type, so those of other names are in the snapshot
                    // too and are sorted out here.
                    if (l->getEventName() == e->getEventName() && l->onCustomEvent)
                        l->onCustomEvent(e);
                    break;
                }
            }
            if (event->isStopped()) break;
        }
    }
    if (--m_dispatching == 0) endDispatch();
}

// The user data is passed on as a bare pointer and needs to live until this call returns, but no
// longer for the dispatcher's sake.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// --- platform input ------------------------------------------------------------------------

void EventDispatcher::handleTouchBegan(int id, const Vec2& designPoint) {
    // A finger that begins again without having ended lost its end somewhere: cancel it.
    if (auto it = m_touches.find(id); it != m_touches.end())
        handleTouchCancelled(id, it->second->getLocation());
    Touch* touch = Touch::create(id, designPoint);
    // Moves and the end look the touch up by id and must find this same object, because listeners
    // hold their claims by pointer.
    m_touches[id] = touch;
    dispatchTouch(static_cast<int>(EventTouch::EventCode::BEGAN), touch);
}

void EventDispatcher::handleTouchMoved(int id, const Vec2& designPoint) {
    auto it = m_touches.find(id);
    // An id without a recorded begin, or one that has already ended, is ignored.
    if (it == m_touches.end()) return;
    // A callback may end this touch and erase the map entry, so the iterator is not used once the
    // dispatch starts.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(designPoint);
    dispatchTouch(static_cast<int>(EventTouch::EventCode::MOVED), touch);
}

void EventDispatcher::handleTouchEnded(int id, const Vec2& designPoint) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    RefPtr<Touch> touch = it->second;
    // Removed before the dispatch: a callback that begins a touch with the same id then gets a new
    // entry, and does not cancel the one that is just ending.
    m_touches.erase(it);
    if (!(touch->getLocation() == designPoint)) touch->moveTo(designPoint);
    dispatchTouch(static_cast<int>(EventTouch::EventCode::ENDED), touch);
}

// Follows the steps of handleTouchEnded(), but claiming listeners get onTouchCancelled. Also
// called by handleTouchBegan() for an id that is still open.
void EventDispatcher::handleTouchCancelled(int id, const Vec2& designPoint) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    RefPtr<Touch> touch = it->second;
    m_touches.erase(it);
    if (!(touch->getLocation() == designPoint)) touch->moveTo(designPoint);
    dispatchTouch(static_cast<int>(EventTouch::EventCode::CANCELLED), touch);
}

void EventDispatcher::handleKeyPressed(EventKeyboard::KeyCode code) {
    // Lives on the stack for this one dispatch, so a listener must not keep the pointer it
    // receives.
    EventKeyboard event(code, true);
    dispatchEvent(&event);
}

void EventDispatcher::handleKeyReleased(EventKeyboard::KeyCode code) {
    EventKeyboard event(code, false);
    dispatchEvent(&event);
}

void EventDispatcher::handleAcceleration(const Acceleration& acceleration) {
    EventAcceleration event(acceleration);
    dispatchEvent(&event);
}

void EventDispatcher::handleTextInput(const std::string& text) {
    // User data is a pointer to non-const, so listeners get a copy and the caller's text stays as
    // it is. They share that one copy: a change made by one is seen by the next.
    std::string copy = text;
    dispatchCustomEvent(kTextInputEvent, &copy);
}

void EventDispatcher::handleFileDrop(const std::string& path) {
    // Copied for the same reason as in handleTextInput(); a listener that needs the path later
    // must take its own copy, since this one ends with the call.
    std::string copy = path;
    dispatchCustomEvent(kFileDropEvent, &copy);
}

}  // namespace tf
