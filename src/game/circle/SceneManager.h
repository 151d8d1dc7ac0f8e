#pragma once

#include <string>

namespace tf {
class Scene;
}  // namespace tf

// Switches the circle game's screens by name with a fade: "HomeScene", "BuyScene" and
// "GameScene". The new screen takes the place of the running one, so nothing piles up.
class SceneManager {
  public:
    static SceneManager* getInstance();

    // An auto-released scene named after the key, or null (and a log line) for another name.
    tf::Scene* createScene(const std::string& name);
    void replaceScene(const std::string& name, float seconds);
    void exitSystem();

  private:
    SceneManager() = default;
};
