#pragma once

#include "engine/platform/Application.h"

namespace tf::app {

// The program's application until the game's own start-up takes over: opens the window and
// shows the engine demo scene.
class EngineDemoApplication : public Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace tf::app
