#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace tf {

// Runs actions together; it lasts as long as the longest of them.
class Spawn : public ActionInterval {
  public:
    // Spawn::create(a, b, nullptr): the list ends at the first nullptr.
    template <class... More>
    static Spawn* create(FiniteTimeAction* first, More... more) {
        return create(
            std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    // Null entries end the list; nullptr (and one log line) when the list is empty.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_finished;
};

}  // namespace tf
