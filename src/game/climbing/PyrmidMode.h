#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/modes/CMiniGame.h"

class PlatformSp;
class zokUILabel;

namespace tf {
class Layer;
class Sprite;
}  // namespace tf

// The stacking tower: a platform slides from side to side above the tower and a tap drops it.
// What hangs over the platform below is cut off and falls, and the next platform is as wide as
// what is left and a little faster. A drop within 5 points is perfect (nothing is cut, praise
// floats up); a drop that leaves 2 points or less tips over and ends the game. The score is the
// number of platforms placed. Mode 25.
class PyrmidMode : public CMiniGame {
  public:
    static constexpr int kMode = 25;
    // Closer than this to the platform below, a drop snaps onto it.
    static constexpr float kPerfect = 5.f;
    // An overlap this small or smaller is a miss.
    static constexpr float kMiss = 2.f;

    static PyrmidMode* create();

    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;

    void initData();
    void initListener();
    void initView();
    tf::Size getNextPlatromSize() const;
    static tf::Color4B getRandomColor4B();
    // The next platform, already sliding; the caller adds it to the tower.
    PlatformSp* getNextPlatformSp();
    // The drop of the sliding platform.
    void separatePlatorm();
    void updateLabel();
    void gameOver();

    int getScore() const { return m_score; }
    bool getIsOver() const { return m_isOver; }
    float getLastLeftEdge() const { return m_lastLeftEdge; }
    PlatformSp* getLastPlatform() const { return m_lastPlatform; }
    PlatformSp* getMovingPlatform() const { return m_movingPlatform; }
    tf::Layer* getTowerLayer() const { return m_towerLayer; }
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }

  protected:
    PyrmidMode();
    bool init() override;
    CMiniGame* createAgain() const override;
    bool getGameOver() const override { return m_isOver; }

  private:
    void tipOver(PlatformSp* platform, float overhang);
    void dropCutPiece(PlatformSp* platform, float from, float width, float degrees);
    void praise();
    void place(PlatformSp* platform, float width, float x);

    zokUILabel* m_scoreLabel = nullptr;
    int m_score = 0;
    bool m_isOver = false;
    PlatformSp* m_lastPlatform = nullptr;
    PlatformSp* m_movingPlatform = nullptr;
    tf::Sprite* m_base = nullptr;
    float m_lastLeftEdge = 100.f;
    tf::Layer* m_towerLayer = nullptr;
};
