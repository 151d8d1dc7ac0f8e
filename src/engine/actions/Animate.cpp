/*
 * Turns a running action's progress into sprite frames. startWithTarget finds the sprite, saves
 * its frame if the animation wants it restored, and shows the first frame; update then maps
 * progress to a position in the whole run, and stop puts the saved frame back.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

namespace tf {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    Animate* animate = new Animate();
    animate->m_animation = animation;
    // Zero loops count as one, here and in update, so duration and frame count agree.
    animate->initWithDuration(animation->getDuration() *
                              static_cast<float>(std::max(1u, animation->getLoops())));
    animate->autorelease();
    return animate;
}

Animate* Animate::clone() const {
    return create(m_animation.get());
}

Animate* Animate::reverse() const {
    const auto& frames = m_animation->getFrames();
    std::vector<SpriteFrame*> backwards;
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) backwards.push_back(it->get());
    Animation* animation = Animation::createWithSpriteFrames(
        backwards, m_animation->getDelayPerUnit(), m_animation->getLoops());
    animation->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    // -1 matches no position, so a restarted action sets its first frame again.
    m_shown = -1;
    m_originalFrame = nullptr;
    if (!m_sprite) {
        log("animate: the target is not a sprite; nothing to animate");
        return;
    }
    // Must come before update(0), which replaces the frame being saved.
    if (m_animation->getRestoreOriginalFrame()) m_originalFrame = m_sprite->getSpriteFrame();
    // The first frame shows from the start, not only once the first step has run.
    update(0.f);
}

void Animate::update(float t) {
    const auto& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty()) return;
    const long perLoop = static_cast<long>(frames.size());
    const long total = perLoop * std::max(1u, m_animation->getLoops());
    // With 4 frames and 2 loops, t = 0.5 gives position 4, frame 0 of the second loop; t = 1 gives
    // 8, clamped to 7. The small addition keeps a product just under a whole number from showing
    // the previous frame.
    long position = std::clamp(static_cast<long>(std::floor(t * static_cast<float>(total) + 1e-4f)),
                               0L, total - 1);
    if (position == m_shown) return;
    m_shown = position;
    m_sprite->setSpriteFrame(frames[static_cast<size_t>(position % perLoop)].get());
}

void Animate::stop() {
    if (m_sprite && m_originalFrame) m_sprite->setSpriteFrame(m_originalFrame.get());
    m_originalFrame = nullptr;
    m_sprite = nullptr;
    ActionInterval::stop();
}

}  // namespace tf
