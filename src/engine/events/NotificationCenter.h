#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tf {

class Ref;

// Named notifications between parts of the game ("resumeMusic"). Observers are not retained:
// an observer removes itself before it goes away. Observers may be added or removed while a
// notification is being posted; one removed hears nothing more, one added hears later posts.
class NotificationCenter {
  public:
    static NotificationCenter* getInstance();

    // With a sender, the observer hears only posts whose object is that sender.
    void addObserver(Ref* target, std::function<void(Ref*)> callback, const std::string& name,
                     Ref* sender = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    void removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* object = nullptr);
    bool hasObserver(Ref* target, const std::string& name) const;

  private:
    struct Observer {
        Ref* target;
        std::function<void(Ref*)> callback;
        std::string name;
        Ref* sender;
        bool removed;
    };

    std::vector<Observer> m_observers;
    int m_posting = 0;
};

}  // namespace tf
