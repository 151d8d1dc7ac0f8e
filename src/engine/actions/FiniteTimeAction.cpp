/*
 * Supplies the fallback for actions that do not override reverse: callers must expect nullptr.
 */
#include "engine/actions/FiniteTimeAction.h"

#include "engine/core/Log.h"

namespace tf {

FiniteTimeAction* FiniteTimeAction::reverse() const {
    log("this action has no reverse");
    return nullptr;
}

}  // namespace tf
