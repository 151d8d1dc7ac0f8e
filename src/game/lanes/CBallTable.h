#pragma once

#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

class zokUISpriteEx;

// One ring of balls around its own origin: all share one colour but one odd ball, the only one
// tagged 1. A tapped ball runs the ring's right call when it is the odd one, else its error
// call; a ring without calls ignores taps.
class CBallTable : public tf::Node {
  public:
    static constexpr float kRadius = 160.f;
    static constexpr int kOddTag = 1;

    static CBallTable* create();
    bool initWithCount(int count);

    const std::vector<zokUISpriteEx*>& getAllBall() const { return m_allBall; }
    tf::CallFunc* getRightCall() const { return RightCall.get(); }
    void setRightCall(tf::CallFunc* call) { RightCall = call; }
    tf::CallFunc* getErrorCall() const { return ErrorCall.get(); }
    void setErrorCall(tf::CallFunc* call) { ErrorCall = call; }

  protected:
    CBallTable() = default;

  private:
    void onBallTouch(tf::Node* ball);

    std::vector<zokUISpriteEx*> m_allBall;
    tf::RefPtr<tf::CallFunc> RightCall;
    tf::RefPtr<tf::CallFunc> ErrorCall;
};
