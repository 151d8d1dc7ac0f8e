#pragma once

#include <functional>

#include "engine/actions/CallFunc.h"

namespace tf {

// Calls a function with the target node.
class CallFuncN : public CallFunc {
  public:
    static CallFuncN* create(std::function<void(Node*)> function);

    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void executeWith(Node* target) override;

  private:
    std::function<void(Node*)> m_function;
};

}  // namespace tf
