/*
 * Passes a node to the stored function; update and execute, inherited from CallFunc, arrive here
 * through the virtual executeWith.
 */
#include "engine/actions/CallFuncN.h"

#include "engine/core/RefPtr.h"

namespace tf {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->m_function = std::move(function);
    action->autorelease();
    return action;
}

CallFuncN* CallFuncN::clone() const {
    return create(m_function);
}
CallFuncN* CallFuncN::reverse() const {
    return clone();
}

void CallFuncN::executeWith(Node* target) {
    // The function may release the last other reference to this action.
    RefPtr<CallFuncN> keep(this);
    if (m_function) m_function(target);
}

}  // namespace tf
