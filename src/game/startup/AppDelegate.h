#pragma once

#include "engine/platform/Application.h"

// The game's application object: the start-up sequence, and the reaction to going to the
// background and coming back.
class AppDelegate : public tf::Application {
  public:
    AppDelegate();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
