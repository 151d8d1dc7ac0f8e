#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/RefPtr.h"
#include "engine/events/Acceleration.h"
#include "engine/events/EventKeyboard.h"

namespace tf {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;
class Touch;

// Delivers input and custom events to listeners, in this order: fixed priorities below 0
// (lowest first), then node listeners by drawing order of the running scene (the node drawn on
// top first; listeners of one node in order of registration), then fixed priorities of 0 and
// above. A node listener hears nothing while its node is not running or is paused.
//
// Listeners may be added and removed from inside a callback: a removed listener hears nothing
// more, and one added during a dispatch hears only later events.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // While disabled, nothing is delivered.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    bool hasEventListeners(Node* node) const;

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // --- input from the platform layer (design points) -----------------------------------
    void handleTouchBegan(int id, const Vec2& designPoint);
    void handleTouchMoved(int id, const Vec2& designPoint);
    void handleTouchEnded(int id, const Vec2& designPoint);
    void handleTouchCancelled(int id, const Vec2& designPoint);
    void handleKeyPressed(EventKeyboard::KeyCode code);
    void handleKeyReleased(EventKeyboard::KeyCode code);
    void handleAcceleration(const Acceleration& acceleration);
    // Typed text reaches the listeners of the custom event kTextInputEvent, a file dropped
    // onto the window those of kFileDropEvent; the user data is the text or the path (a
    // const std::string*, valid during the dispatch). While text entry is on, the platform
    // layer sends the erase key as kEraseText and the return key as kEnterText instead of
    // treating them as keys of the game.
    void handleTextInput(const std::string& text);
    void handleFileDrop(const std::string& path);
    void setTextEntry(bool on) { m_textEntry = on; }
    bool isTextEntry() const { return m_textEntry; }
    static constexpr const char* kTextInputEvent = "tf.textInput";
    static constexpr const char* kFileDropEvent = "tf.fileDrop";
    static constexpr const char* kEraseText = "\b";
    static constexpr const char* kEnterText = "\n";
    // Touches that have begun and not yet ended.
    size_t getActiveTouchCount() const { return m_touches.size(); }

  private:
    void addListener(EventListener* listener);
    void detach(EventListener* listener);
    // A listener as registered when a dispatch began. One removed and registered again since
    // then has a new serial: it counts as added during the dispatch and misses the event.
    struct Registration {
        RefPtr<EventListener> listener;
        unsigned long serial;
    };
    // Registered listeners of one type, in delivery order.
    std::vector<Registration> listenersInOrder(int type);
    bool canHear(const Registration& registration) const;
    void dispatchTouch(int code, Touch* touch);
    void endDispatch();
    template <class F>
    void forEachListenerOf(Node* node, bool recursive, F&& f);

    std::vector<RefPtr<EventListener>> m_listeners;  // in order of registration
    std::vector<RefPtr<EventListener>> m_added;      // registered during a dispatch
    std::unordered_map<Node*, std::vector<EventListener*>> m_byNode;
    std::map<int, RefPtr<Touch>> m_touches;
    int m_dispatching = 0;
    bool m_enabled = true;
    bool m_textEntry = false;
    bool m_needsCompact = false;
    unsigned long m_nextSerial = 1;
};

}  // namespace tf
