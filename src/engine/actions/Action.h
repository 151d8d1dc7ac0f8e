#pragma once

#include "engine/core/Ref.h"

namespace tf {

class Node;

// Something that changes a node over time. The ActionManager drives it: startWithTarget()
// once, then step(dt) every frame until isDone(), then stop(). Actions are copied with clone()
// (a fresh, auto-released action with the same parameters and no target).
class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The opposite action, auto-released; nullptr (and one log line) where there is none.
    virtual Action* reverse() const;

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is removed; it forgets the target.
    virtual void stop();
    // Advances by `dt` seconds.
    virtual void step(float dt);
    // Applies progress `t` in 0..1.
    virtual void update(float t);

    Node* getTarget() const { return m_target; }
    void setTarget(Node* target) { m_target = target; }
    // The node the action was started on; kept after stop() for the ActionManager.
    Node* getOriginalTarget() const { return m_originalTarget; }
    void setOriginalTarget(Node* target) { m_originalTarget = target; }

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

  protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
};

}  // namespace tf
