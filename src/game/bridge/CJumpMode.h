#pragma once

#include "engine/core/Geometry.h"
#include "game/bridge/CGameBase.h"

namespace tf {
class Sprite;
}

// The crossing jump: a big and a small runner run toward each other along one line from the
// two edges of the screen. A tap on the left half makes the runner on the left jump, on the
// right half the one on the right, once each per crossing; every tap plays the next note. If
// they touch, the game ends. Each crossing is faster than the last, up to a top speed.
// Mode number 15.
class CJumpMode : public CGameBase {
  public:
    static constexpr int kMode = 15;
    static constexpr float kStartSpeed = 300.f;
    static constexpr float kBigJump = 113.f;
    static constexpr float kSmallJump = 56.3f;
    static constexpr float kJumpTime = 0.6f;

    static CJumpMode* create();
    // A runner's own box, upright whatever its spin, for the touch between the two.
    static tf::Rect runnerBox(const tf::Sprite* runner);

    void onRestart() override;
    void onFaild(float) override {}
    void onGameFinished(float) override {}
    void update(float dt) override;
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;

    void checkCollision();
    void _doGameOver();
    // A new crossing: both runners back at the edges, a little faster.
    void onNewRound();
    void _onGameScene(float dt);

    float getSpeed() const { return m_speed; }
    float getLineY() const { return m_lineY; }
    bool getStarted() const { return m_started; }
    bool getIsOver() const { return m_isOver; }
    tf::Sprite* getBigFigure() const { return m_bigFigure; }
    tf::Sprite* getSmallFigure() const { return m_smallFigure; }
    tf::Sprite* getLeftFigure() const { return m_leftFigure; }
    tf::Sprite* getRightFigure() const { return m_rightFigure; }
    tf::Sprite* getTipPanel() const { return m_tipPanel; }

  protected:
    CJumpMode() = default;
    bool init() override;

  private:
    void jump(tf::Sprite* runner, float spin);

    float m_speed = kStartSpeed;
    float m_speedStep = 20.f;
    float m_speedMax = 500.f;
    tf::Sprite* m_ground = nullptr;
    float m_lineY = 0.f;
    tf::Sprite* m_bigFigure = nullptr;
    tf::Sprite* m_smallFigure = nullptr;
    tf::Sprite* m_leftFigure = nullptr;
    tf::Sprite* m_rightFigure = nullptr;
    bool m_bigFromLeft = false;
    bool m_leftJumped = false;
    bool m_rightJumped = false;
    bool m_started = false;
    bool m_isOver = false;
    tf::Sprite* m_tipPanel = nullptr;
};
