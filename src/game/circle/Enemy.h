#pragma once

#include "game/circle/CircleRider.h"

// An enemy on a circle's rim: touching it on its side of the rim kills the runner. A fixed one
// stays where it was placed; a moving one runs round the circle.
class Enemy : public CircleRider {
  public:
    enum Enemy_Type { kFixed = 0, kMoving = 1 };

    static Enemy* create(Enemy_Type type = kFixed);

    Enemy_Type getEnemy_Type() const { return m_enemyType; }
    void setEnemy_Type(Enemy_Type type) { m_enemyType = type; }
    float getLineSpeed() const { return m_lineSpeed; }
    void setLineSpeed(float speed) { m_lineSpeed = speed; }

  private:
    Enemy() = default;

    Enemy_Type m_enemyType = kFixed;
    float m_lineSpeed = 0.f;
};
