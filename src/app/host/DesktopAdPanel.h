#pragma once

#include "engine/scene/LayerColor.h"

namespace tf::app {

// The desktop's stand-in for a full-screen ad: a panel over the whole window that closes
// after three seconds or on a tap, then tells the game the ad was closed.
class DesktopAdPanel : public LayerColor {
  public:
    static constexpr float kShowSeconds = 3.f;

    static DesktopAdPanel* create();

    bool init() override;
    void onEnter() override;
    // Takes the panel off the screen and reports the ad closed, once.
    void close();

  protected:
    DesktopAdPanel() = default;

  private:
    bool m_closed = false;
};

}  // namespace tf::app
