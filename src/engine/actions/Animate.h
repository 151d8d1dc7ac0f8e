#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/Animation.h"

namespace tf {

class Sprite;

// Plays an animation's frames on a sprite: each frame for the animation's delay per unit, the
// whole run `loops` times. When the action stops and the animation says so, the sprite gets back
// the frame it showed before. On a target that is not a sprite it does nothing (one log line).
class Animate : public ActionInterval {
  public:
    // nullptr for a null animation.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return m_animation.get(); }

    Animate* clone() const override;
    // The same frames backwards.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    Animate() = default;

    RefPtr<Animation> m_animation;
    Sprite* m_sprite = nullptr;
    RefPtr<SpriteFrame> m_originalFrame;
    // Position in the whole run (loop * frame count + frame) shown last; -1 before the first.
    long m_shown = -1;
};

}  // namespace tf
