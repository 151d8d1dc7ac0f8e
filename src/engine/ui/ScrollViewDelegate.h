#pragma once

namespace tf {

class ScrollView;

// Told by a scroll view whenever its content moves: drags, deceleration, bounce-back and
// offsets set by code, animated or not.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
};

}  // namespace tf
