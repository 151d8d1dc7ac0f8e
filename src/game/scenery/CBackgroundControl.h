#pragma once

#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace tf {
class Sprite;
}

// An endless strip of two pictures edge to edge, scrolling left or down: a picture that has
// left the window jumps to the far end of the other, so the strip never ends. It can also run
// the whole game faster for a while through the engine's global time scale; leaving the screen
// always brings the game back to normal speed, so no later screen runs fast.
class CBackgroundControl : public tf::Node {
  public:
    enum Direction {
        // Left on a landscape window, down on a portrait one; decided at layout.
        kFromWindow = 0,
        kLeft = 1,
        kDown = 2,
    };
    static constexpr int kDefaultSpeed = 500;

    // A still strip of the two pictures; nullptr when the node cannot be made.
    static CBackgroundControl* create(const std::string& image1, const std::string& image2,
                                      int direction);
    ~CBackgroundControl() override;

    // Places the two pictures edge to edge and sizes the strip to hold both.
    void initShow();
    void start();
    void stop();
    void setMoveSpeed(int speed) { m_moveSpeed = speed; }
    int getMoveSpeed() const { return m_moveSpeed; }
    int getDirection() const { return m_direction; }
    void setFlipedX(bool flipped);
    void setImage(const std::string& image1, const std::string& image2);

    // The whole game runs `factor` times as fast for `duration` seconds of real time.
    void speedUpByTime(float duration, float factor);
    void _restoreTime(float dt);
    tf::CallFunc* getSpeedUpEndCall() const { return m_speedUpEndCall.get(); }
    void setSpeedUpEndCall(tf::CallFunc* call) { m_speedUpEndCall = call; }

    tf::Sprite* getFirst() const { return m_first; }
    tf::Sprite* getSecond() const { return m_second; }

    void update(float dt) override;
    void onExit() override;

  protected:
    CBackgroundControl() = default;
    bool initWithImages(const std::string& image1, const std::string& image2, int direction);

  private:
    tf::Sprite* m_first = nullptr;
    tf::Sprite* m_second = nullptr;
    int m_direction = kFromWindow;
    int m_moveSpeed = kDefaultSpeed;
    tf::RefPtr<tf::CallFunc> m_speedUpEndCall;
};
