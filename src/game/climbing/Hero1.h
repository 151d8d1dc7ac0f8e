#pragma once

#include "engine/core/Geometry.h"
#include "game/climbing/Block.h"

// The small square that clings to one side of the centre line: it crosses the line at once or
// leaps outward and back, spinning, so that a small block passes under it.
class Hero1 : public Block {
  public:
    static Hero1* create(const tf::Size& size, const tf::Color3B& colour);

    // Takes that side of the line, beside its place on it.
    void setLeft(bool left) override;
    // A leap of `duration` seconds away from the line on the side `left` and back.
    void jump(float duration, bool left);

    bool getIsJumping() const { return m_isJumping; }
    void setIsJumping(bool jumping) { m_isJumping = jumping; }
    const tf::Vec2& getPrePosition() const { return m_prePosition; }
    void setPrePosition(const tf::Vec2& position) { m_prePosition = position; }

  protected:
    Hero1() = default;

  private:
    bool m_isJumping = false;
    tf::Vec2 m_prePosition;
};
