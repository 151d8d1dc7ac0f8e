#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

// An invisible layer that claims every touch while a full-screen ad is asked for or shown,
// and gives up after about five seconds by running its timeout callback.
class FullTouchDialog : public tf::Layer {
  public:
    static FullTouchDialog* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setTimeoutCallback(std::function<void(FullTouchDialog*)> callback);
    // Lets touches through again.
    void removeListener();
    float getTimeLeft() const { return m_timeLeft; }

  protected:
    FullTouchDialog() = default;

  private:
    void _onTick(float dt);

    tf::RefPtr<tf::EventListenerTouchOneByOne> m_touchListener;
    float m_timeLeft = 5.f;
    std::function<void(FullTouchDialog*)> m_timeoutCallback;
};
