/*
 * Runs the actions of all nodes, grouped in one element per target and stepped in the order they
 * were added. Actions may add, remove or pause actions from inside step() or stop(), so during
 * update() removal only empties a slot, and compact() drops empty slots and elements once the
 * loops are over. An element and its entry in m_byTarget are created and erased together. Pausing
 * is kept apart in m_paused, by target.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace tf {

// Held through unique_ptr, so pointers to it in m_byTarget and in a running update() stay valid
// when m_elements grows.
struct ActionManager::Element {
    // Does not keep the node alive; once the slots are empty it serves only as a lookup key.
    Node* target;
    // Slots are cleared, not erased, while the manager updates.
    std::vector<RefPtr<Action>> actions;
    // Actions the running update steps; those added during it wait for the next one.
    size_t due = 0;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Targets may be gone by now; let the actions go without touching them.
    for (auto& element : m_elements)
        for (auto& action : element->actions)
            if (action) action->setTarget(nullptr);
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("addAction() needs an action and a target");
        return;
    }
    // stop() clears the target, so a finished action can be added again, but one still running
    // cannot be started twice.
    if (action->getTarget()) {
        log("addAction() of an action that is already running");
        return;
    }
    Element* element = find(target);
    if (!element) {
        m_elements.push_back(std::make_unique<Element>(Element{target, {}}));
        element = m_elements.back().get();
        m_byTarget[target] = element;
    }
    element->actions.emplace_back(action);
    // Passing false does not resume a target that is already paused.
    if (paused) m_paused.insert(target);
    // Called last, when the action is already registered, so code run by the start can find or
    // remove it.
    action->startWithTarget(target);
}

void ActionManager::removeActionAt(Element& element, size_t index) {
    // This reference keeps the action alive until its stop() has returned, although the slot no
    // longer holds it.
    RefPtr<Action> action = std::move(element.actions[index]);
    element.actions[index] = nullptr;
    if (m_updating)
        m_needsCompact = true;
    else
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    if (element.actions.empty()) m_needsCompact = true;  // dropped at the end of an update
    // Comes after all bookkeeping, because stop() may call back into the manager and change this
    // element's list.
    if (action) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].get() == action) {
            removeActionAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Only the first match goes, the one added earliest.
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeActionAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Walks from the end because outside an update each removal shifts later slots down, and a
    // forward walk would skip one. The size is checked again since stop() may have removed more.
    for (size_t i = element->actions.size(); i-- > 0;) {
        if (i < element->actions.size() && element->actions[i] &&
            element->actions[i]->getTag() == tag)
            removeActionAt(*element, i);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    // stop() of one action may remove others; walk from the end and re-check each slot.
    for (size_t i = element->actions.size(); i-- > 0;) {
        if (i < element->actions.size() && element->actions[i]) removeActionAt(*element, i);
    }
}

// Drops a target's actions without calling stop(), so none of them touches the node. Slots are
// emptied rather than erased because an update() may be walking them.
void ActionManager::forgetTarget(Node* target) {
    m_paused.erase(target);
    Element* element = find(target);
    if (!element) return;
    for (auto& action : element->actions) {
        if (!action) continue;
        action->setTarget(nullptr);
        action = nullptr;
    }
    m_needsCompact = true;
}

void ActionManager::removeAllActions() {
    // Goes by index and reads the size each time, as a stop() that adds actions can make
    // m_elements grow. Nothing shrinks it here: only compact() erases elements.
    for (size_t i = 0; i < m_elements.size(); ++i)
        removeAllActionsFromTarget(m_elements[i]->target);
    m_paused.clear();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Element* element = find(target))
        for (const auto& action : element->actions)
            if (action && action->getTag() == tag) return action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const auto& a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    m_paused.insert(target);
}
void ActionManager::resumeTarget(Node* target) {
    m_paused.erase(target);
}
bool ActionManager::isTargetPaused(const Node* target) const {
    return m_paused.count(target) != 0;
}

// Must run only after the loops in update(), whose indices it would invalidate. Slots go first, so
// that elements left with none are then dropped along with their lookup entry, which would
// otherwise dangle.
void ActionManager::compact() {
    m_needsCompact = false;
    for (auto& element : m_elements)
        std::erase_if(element->actions, [](const auto& a) { return a == nullptr; });
    std::erase_if(m_elements, [this](const auto& element) {
        if (!element->actions.empty()) return false;
        m_byTarget.erase(element->target);
        return true;
    });
}

void ActionManager::update(float dt) {
    m_updating = true;
    const size_t elementCount = m_elements.size();
    // All counts are taken before the first step, so an action added to any target during this
    // update waits. With two actions due, a third added meanwhile lands in slot 2 and the loop
    // ends at slot 1. Elements created meanwhile lie beyond elementCount.
    for (size_t i = 0; i < elementCount; ++i) m_elements[i]->due = m_elements[i]->actions.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element* element = m_elements[i].get();
        // Slots of a node destroyed earlier in this update are all empty: skip it untouched.
        if (std::none_of(element->actions.begin(), element->actions.end(),
                         [](const auto& a) { return a != nullptr; }) ||
            m_paused.count(element->target))
            continue;
        // An action may remove its own node (RemoveSelf); the node lives until its step ends.
        RefPtr<Node> keep(element->target);
        for (size_t j = 0; j < element->due; ++j) {
            // A copy, not a reference: the step may empty this slot or make the vector reallocate.
            RefPtr<Action> action = element->actions[j];
            if (!action) continue;
            // An earlier action of the same target may have paused it; the rest then wait until it
            // is resumed.
            if (m_paused.count(element->target)) break;
            action->step(dt);
            // If the step removed its own action, the slot is already empty and stop() has run, so
            // it must not be removed again.
            if (element->actions[j] == action && action->isDone()) removeActionAt(*element, j);
        }
    }
    m_updating = false;
    if (m_needsCompact) compact();
}

}  // namespace tf
