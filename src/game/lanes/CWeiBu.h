#pragma once

#include <list>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/modes/CMiniGame.h"

namespace tf {
class Label;
class Sprite;
}  // namespace tf

// The grid dodge: the player's ball sits in one cell of a 3 × 3 board and moves one cell per
// swipe, each move playing the next note; reaching the crystal scores and the crystal appears
// in another cell. Black balls fly across the screen along the grid's rows and columns, one a
// second, and touching one ends the game. Mode number 22.
class CWeiBu : public CMiniGame {
  public:
    static constexpr int kMode = 22;
    static constexpr float kSwipeDistance = 10.f;
    static constexpr float kMoveTime = 0.08f;
    static constexpr float kFlightTime = 2.5f;

    // Where a flyer starts and which way it goes.
    enum class Flight { Right = 0, Left = 1, Up = 2, Down = 3 };

    static CWeiBu* create();

    void onEnter() override;
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void TouchMoved(tf::Touch* touch, tf::Event* event) override;

    void createBall(float dt);
    // A flyer along row or column `line` (0 to 2) the way `flight` says.
    tf::Sprite* launch(Flight flight, int line);
    void checkCllosion(float dt);
    void onBallMoveEnd();
    void doRemoveBall(tf::Node* ball);
    void onGameOver(float dt);

    // The centre of cell (column, row); row 2 is the top.
    tf::Vec2 cellCentre(int column, int row) const;
    int getScore() const { return m_score; }
    int getPlayerCol() const { return m_playerCol; }
    int getPlayerRow() const { return m_playerRow; }
    bool getIsMoving() const { return m_moving; }
    bool getIsOver() const { return m_isOver; }
    tf::Sprite* getPlayer() const { return m_player; }
    tf::Sprite* getCrystal() const { return m_crystal; }
    tf::Sprite* getTipPanel() const { return m_tipPanel; }
    tf::Label* getScoreLabel() const { return m_scoreLabel; }
    const std::list<tf::Sprite*>& getFlyers() const { return m_flyers; }

  protected:
    CWeiBu();
    bool init() override;

  private:
    void placeCrystal(int column, int row);
    void burst(const tf::Vec2& at, tf::Node* parent, const tf::Color3B* colour);
    void onHit(tf::Sprite* flyer);

    tf::Label* m_scoreLabel = nullptr;
    tf::Sprite* m_tipPanel = nullptr;
    int m_score = 0;
    tf::Sprite* m_crystal = nullptr;
    tf::Sprite* m_player = nullptr;
    int m_cellW = 0;
    int m_cellH = 0;
    tf::Sprite* m_board = nullptr;
    int m_playerCol = 1;
    int m_playerRow = 1;
    bool m_moving = false;
    tf::Color3B m_playerColor;
    std::list<tf::Sprite*> m_flyers;
    bool m_isOver = false;
};
