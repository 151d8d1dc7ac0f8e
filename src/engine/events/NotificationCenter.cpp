#include "engine/events/NotificationCenter.h"

#include <algorithm>

namespace tf {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::addObserver(Ref* target, std::function<void(Ref*)> callback,
                                     const std::string& name, Ref* sender) {
    // One observation per target and name: observing again replaces the callback.
    removeObserver(target, name);
    m_observers.push_back({target, std::move(callback), name, sender, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto& o : m_observers)
        if (o.target == target && o.name == name) o.removed = true;
    if (m_posting == 0) std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
}

void NotificationCenter::removeAllObservers(Ref* target) {
    for (auto& o : m_observers)
        if (o.target == target) o.removed = true;
    if (m_posting == 0) std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
}

bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    return std::any_of(m_observers.begin(), m_observers.end(), [&](const Observer& o) {
        return !o.removed && o.target == target && o.name == name;
    });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    ++m_posting;
    // Observers added by a callback are appended past `count` and hear only later posts.
    const size_t count = m_observers.size();
    for (size_t i = 0; i < count; ++i) {
        if (m_observers[i].removed || m_observers[i].name != name) continue;
        if (m_observers[i].sender && m_observers[i].sender != object) continue;
        // Copy: the callback may add observers and so move the list.
        auto callback = m_observers[i].callback;
        if (callback) callback(object);
    }
    if (--m_posting == 0) std::erase_if(m_observers, [](const Observer& o) { return o.removed; });
}

}  // namespace tf
