#pragma once

#include "engine/scene/Sprite.h"

// The runner: runs round the rim of its circle on the inner or the outer side, carried by a
// CircleAction that the play layer gives it. A shield pickup makes it invulnerable for a while;
// the last 1.5 seconds of that the shield blinks and three notes sound.
class Hero : public tf::Sprite {
  public:
    static constexpr float kGadSeconds = 8.f;
    static constexpr float kWarningSeconds = 1.5f;

    // The look is the chosen hero kind's frame; a runner without it keeps no image.
    static Hero* create(float speed, float startRadian, bool clockwise);

    void onEnter() override;
    void update(float dt) override;

    bool getIsMoveByClockwise() const { return m_isMoveByClockwise; }
    // Also mirrors the sprite (flipped when clockwise).
    void setIsMoveByClockwise(bool clockwise);
    float getMoveSpeed() const { return m_moveSpeed; }
    void setMoveSpeed(float speed) { m_moveSpeed = speed; }
    float getStartRadian() const { return m_startRadian; }
    void setStartRadian(float radian) { m_startRadian = radian; }
    bool getIsRunInCircle() const { return m_isRunInCircle; }
    void setIsRunInCircle(bool inside);
    float getCorrectAngel() const { return m_correctAngel; }
    void setCorrectAngel(float degrees) { m_correctAngel = degrees; }
    float getStayGadModeTime() const { return m_stayGadModeTime; }
    void setStayGadModeTime(float seconds) { m_stayGadModeTime = seconds; }

    bool getIsInGadMode() const { return m_isInGadMode; }
    void setIsInGadMode(bool on, float seconds);
    // The end-of-invulnerability warning.
    void god2End();
    tf::Sprite* getShield() const { return m_shield; }

  private:
    Hero() = default;
    bool initHero(float speed, float startRadian, bool clockwise);
    void placeShield();

    bool m_isMoveByClockwise = true;
    float m_moveSpeed = 5.f;
    float m_startRadian = 0.f;
    bool m_isRunInCircle = true;
    float m_correctAngel = 90.f;
    float m_stayGadModeTime = kGadSeconds;
    float m_gadElapsed = 0.f;
    bool m_isInGadMode = false;
    bool m_gadWarned = false;
    tf::Sprite* m_shield = nullptr;
};
