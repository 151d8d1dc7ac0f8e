#pragma once

#include <deque>

#include "engine/core/Geometry.h"
#include "game/modes/CMiniGame.h"

class CBackgroundControl;

namespace tf {
class Label;
class Node;
class Sprite;
}  // namespace tf

// The lane runner: the player's tile stands near the bottom in one of three lanes and moves one
// lane per horizontal swipe, each swipe playing the next note; red tiles fall in random lanes
// and every one that leaves the bottom scores. They fall a little faster every second, and the
// whole game clock speeds up with every tile that appears, up to twice the normal speed, until
// the game hands over to the result screen. Mode number 19.
class CPaoKuMode : public CMiniGame {
  public:
    static constexpr int kMode = 19;
    static constexpr int kLanes = 3;
    static constexpr float kLaneWidth = 130.f;
    static constexpr float kFirstLaneX = 110.f;
    static constexpr float kPlayerY = 180.f;
    static constexpr float kStartFallSpeed = 500.f;
    // Each tile that appears raises the game clock this much, up to kMaxTimeScale.
    static constexpr float kTimeScaleStep = 0.02f;
    static constexpr float kMaxTimeScale = 2.f;
    // Only the lower parts of the two boxes count when a falling tile meets the player.
    static constexpr float kPlayerHitHeight = 0.6f;
    static constexpr float kObstacleHitHeight = 0.8f;

    static CPaoKuMode* create();

    static float laneX(int lane) { return kFirstLaneX + kLaneWidth * static_cast<float>(lane); }
    // Whether a falling tile with box `obstacle` hits the player's tile with box `player`.
    static bool collides(const tf::Rect& player, const tf::Rect& obstacle);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void TouchMoved(tf::Touch* touch, tf::Event* event) override;
    void TouchEnded(tf::Touch* touch, tf::Event* event) override;

    // A fresh, waiting game.
    virtual void onRestart();
    virtual void onFaild(float dt);
    void onCreateBlocks(float dt);

    int getScore() const { return m_score; }
    bool getIsOver() const { return m_isOver; }
    int getLane() const;
    float getFallSpeed() const { return m_fallSpeed; }
    tf::Sprite* getPlayer() const { return m_player; }
    tf::Sprite* getTipPanel() const { return m_tipPanel; }
    tf::Label* getScoreLabel() const { return m_scoreLabel; }
    const std::deque<tf::Sprite*>& getObstacles() const { return m_obstacles; }
    CBackgroundControl* getLeftLines() const { return m_leftLines; }

  protected:
    CPaoKuMode();
    bool init() override;

  private:
    void addLines();
    void addScorePlate();
    void startRunning();
    // The player's tile has met `obstacle`: the game stops and the result follows.
    void onHit(tf::Sprite* obstacle);
    void stopRunning();
    void showScore();

    CBackgroundControl* m_leftLines = nullptr;
    CBackgroundControl* m_rightLines = nullptr;
    tf::Sprite* m_player = nullptr;
    float m_fallSpeed = kStartFallSpeed;
    std::deque<tf::Sprite*> m_obstacles;
    tf::Sprite* m_leftArrow = nullptr;
    tf::Sprite* m_rightArrow = nullptr;
    bool m_swiped = false;
    bool m_isOver = false;
    tf::Sprite* m_tipPanel = nullptr;
    tf::Node* m_obstacleLayer = nullptr;
    tf::Label* m_scoreLabel = nullptr;
    int m_score = 0;
};
