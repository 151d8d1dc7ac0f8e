/*
 * Builds an auto-released list of sprite frames with its timing; whoever wants to keep the
 * returned object must retain it.
 */
#include "engine/resources/Animation.h"

namespace tf {

Animation* Animation::create() {
    Animation* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // Null frames are skipped, so they add nothing to getDuration() either.
    if (frame) m_frames.emplace_back(frame);
}

}  // namespace tf
