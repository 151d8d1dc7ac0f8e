#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"

namespace tf {

// Runs actions one after the other. Time left over when one ends carries into the next, and
// instant actions reached in a frame all run in that frame.
class Sequence : public ActionInterval {
  public:
    // Sequence::create(a, b, c, nullptr): the list ends at the first nullptr.
    template <class... More>
    static Sequence* create(FiniteTimeAction* first, More... more) {
        return create(
            std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(more)...});
    }
    // Null entries end the list; nullptr (and one log line) when the list is empty.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_ends;  // end time of each action, from the sequence's start
    size_t m_current = 0;        // first action that has not finished
    bool m_currentStarted = false;
};

}  // namespace tf
