#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/RefPtr.h"
#include "engine/resources/Animation.h"

namespace tf {

class Renderer;

// Animations by name, built once in code and shared. One process-wide instance.
class AnimationCache {
  public:
    static AnimationCache* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // nullptr when absent (callers use that to build it on first use).
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    // Drops the animations that show textures `renderer` made (it is going away).
    void removeAnimationsOf(const Renderer* renderer);

  private:
    AnimationCache() = default;

    std::unordered_map<std::string, RefPtr<Animation>> m_animations;
};

}  // namespace tf
