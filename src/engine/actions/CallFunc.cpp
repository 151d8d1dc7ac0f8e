#include "engine/actions/CallFunc.h"

#include "engine/core/RefPtr.h"

namespace tf {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->m_function = std::move(function);
    action->autorelease();
    return action;
}

CallFunc* CallFunc::clone() const {
    return create(m_function);
}
CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float) {
    executeWith(m_target);
}

void CallFunc::executeWith(Node*) {
    // The function may make its holder drop this action; keep it alive until it returns.
    RefPtr<CallFunc> keep(this);
    if (m_function) m_function();
}

}  // namespace tf
