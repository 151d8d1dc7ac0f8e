#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tf {

class Action;
class Node;

// Runs the actions of every node, one frame at a time, targets in the order they got their
// first action. It retains each action until it ends or is removed. It does not own targets:
// a node's destructor removes its actions. Removing actions (or destroying their node) from
// inside an action's callback is safe; actions added during an update start on the next one.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`. With `paused`, the target's actions wait for resumeTarget().
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // The target stays paused if it was: actions it runs next wait for its resume as well.
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // For a node's destructor: drops its actions without stopping them, since stop() may
    // touch the node and it is half destroyed.
    void forgetTarget(Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct Element;

    Element* find(const Node* target) const;
    void removeActionAt(Element& element, size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> m_elements;  // in order of first action
    std::unordered_map<const Node*, Element*> m_byTarget;
    std::unordered_set<const Node*> m_paused;
    bool m_updating = false;
    bool m_needsCompact = false;
};

}  // namespace tf
