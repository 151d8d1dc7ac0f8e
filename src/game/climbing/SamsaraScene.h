#pragma once

#include "game/modes/CMiniGame.h"

class BlockManager;
class Hero1;
class zokUILabel;

namespace tf {
class Layer;
class Sprite;
}  // namespace tf

// The centre line dodge: a small square clings to one side of a line down the middle while
// blocks come down the line, fixed to its left or right side. A tap on the other half crosses
// the line; a tap on the hero's own half leaps out and back over a small block (a long bar can
// only be crossed). Blocks fall faster and come more often; the score is the time survived in
// half seconds, and the best length is kept. Mode 23.
class SamsaraScene : public CMiniGame {
  public:
    static constexpr int kMode = 23;

    static SamsaraScene* create();

    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void update(float dt) override;

    void initData();
    void initListener();
    void initView();
    // Crosses to `left`, or leaps when the hero is on that side already.
    void jumpHero(bool left);
    void testColision();
    void updateBlockSpeed(float dt);
    void updateLength();
    void gameOver();
    void shakeBlocks();

    virtual Hero1* getHero() const { return m_hero; }
    virtual void setHero(Hero1* hero) { m_hero = hero; }
    virtual int getBestLength() const { return m_bestLength; }
    // Stores it at once.
    virtual void setBestLength(int length);
    virtual int getCurLength() const { return m_curLength; }
    virtual void setCurLength(int length) { m_curLength = length; }
    virtual bool getIsGameOver() const { return m_isGameOver; }
    virtual void setIsGameOver(bool over) { m_isGameOver = over; }
    virtual tf::Layer* getBlockLayer() const { return m_blockLayer; }
    virtual void setBlockLayer(tf::Layer* layer) { m_blockLayer = layer; }

    BlockManager* getBlockManager() const { return m_blockManager; }
    tf::Sprite* getLeftTip() const { return m_leftTip; }
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    float getBlockSpeed() const { return m_blockSpeed; }
    float getSpawnInterval() const { return m_spawnInterval; }
    float getJumpTime() const { return m_jumpTime; }

  protected:
    SamsaraScene();
    bool init() override;
    CMiniGame* createAgain() const override;
    bool getGameOver() const override { return m_isGameOver; }

  private:
    Hero1* m_hero = nullptr;
    int m_bestLength = 0;
    int m_curLength = 0;
    bool m_isGameOver = false;
    tf::Layer* m_blockLayer = nullptr;
    BlockManager* m_blockManager = nullptr;
    tf::Sprite* m_leftTip = nullptr;
    tf::Sprite* m_rightTip = nullptr;
    zokUILabel* m_scoreLabel = nullptr;
    float m_lengthTimer = 0.f;
    int m_shakeStep = 0;
    float m_blockSpeed = -200.f;
    float m_blockSpeedMax = -800.f;
    float m_blockAccel = -15.f;
    float m_spawnInterval = 0.6f;
    float m_jumpTime = 0.45f;
};
