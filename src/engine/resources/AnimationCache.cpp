/*
 * Holds a reference to each named animation in a map that lives until destroyInstance(). Lookups
 * lend out the stored pointer, and a getInstance() after destruction starts again with an empty
 * map.
 */
#include "engine/resources/AnimationCache.h"

#include <algorithm>

namespace tf {

namespace {

AnimationCache* s_instance = nullptr;

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!s_instance) s_instance = new AnimationCache();
    return s_instance;
}

bool AnimationCache::hasInstance() {
    return s_instance != nullptr;
}

void AnimationCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // Null is never stored, which lets removeAnimationsOf() use every entry without a check.
    if (animation) m_animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = m_animations.find(name);
    return it == m_animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    m_animations.erase(name);
}

void AnimationCache::removeAnimationsOf(const Renderer* renderer) {
    std::erase_if(m_animations, [renderer](const auto& entry) {
        const auto& frames = entry.second->getFrames();
        // One frame with a texture of this renderer drops the whole animation; a frame without a
        // loaded texture never counts.
        return std::any_of(frames.begin(), frames.end(), [renderer](const auto& frame) {
            Texture2D* texture = frame->getLoadedTexture();
            return texture && texture->getRenderer() == renderer;
        });
    });
}

}  // namespace tf
