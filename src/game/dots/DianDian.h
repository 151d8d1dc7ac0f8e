#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/modes/CMiniGame.h"

class zokUILabel;

namespace tf {
class Node;
class Sprite;
}  // namespace tf

// The dots game: the player's dot sinks slowly towards the ground bar and a tap shoots it
// straight up at a ball that swings from side to side. A hit scores 1, or 3 near the ball's
// centre line, and brings the next ball; a shot that misses and reaches the top ends the game,
// and so does a dot that sinks onto the ground. In the advanced game some balls from 21 points
// on take two hits and are worth 5. Mode number 27.
class DianDian : public CMiniGame {
  public:
    static constexpr int kMode = 27;

    // Ball tags.
    static constexpr int kNormal = 1;
    static constexpr int kDouble = 2;
    static constexpr int kDoubleHitOnce = 3;

    static DianDian* create();

    // Shoots the dot; the touch is left to others.
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    // Brings in a new ball.
    void addDaqiu();
    // Starts a ball's endless swing.
    void runActionMove(tf::Sprite* ball);
    void update(float dt) override;
    // The node's box on the window, merged with its children's, sized by fx and fy.
    static tf::Rect getBoundingBoxNode(const tf::Node* node, float fx, float fy);
    void GameOver();

    // "Dchuji" or "Dgaoji".
    std::string m_modeKey = "Dchuji";

    static tf::Color3B colour(int index);
    int getDifficulty() const { return m_difficulty; }
    int getScore() const { return m_score; }
    void setScore(int score) { m_score = score; }
    bool getIsOver() const { return m_isOver; }
    bool getStarted() const { return m_started; }
    bool getShotInFlight() const { return m_shotInFlight; }
    const std::vector<tf::Sprite*>& getBalls() const { return m_balls; }
    tf::Sprite* getDot() const { return m_dot; }
    tf::Sprite* getGround() const { return m_ground; }
    tf::Sprite* getHint() const { return m_hint; }
    tf::Sprite* getBackground() const { return m_background; }
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    // Where the dot waits between shots, in the background.
    tf::Vec2 dotStart() const;

  protected:
    DianDian();
    bool init() override;
    CMiniGame* createAgain() const override;

  private:
    void addScrollingCopies();
    void sink(float dt);
    void checkHit(tf::Sprite* ball);
    void scoreHit(tf::Sprite* ball, int points);
    void burstAt(const tf::Vec2& at);
    void returnDot();

    int m_difficulty = 1;
    int m_ballSpeed = 10;
    std::vector<tf::Sprite*> m_balls;
    bool m_started = false;
    bool m_isOver = false;
    bool m_shotInFlight = false;
    int m_score = 0;
    zokUILabel* m_scoreLabel = nullptr;
    tf::Sprite* m_background = nullptr;
    tf::Sprite* m_hint = nullptr;
    tf::Sprite* m_ground = nullptr;
    tf::Sprite* m_dot = nullptr;
};
