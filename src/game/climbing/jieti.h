#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/climbing/CCountdownClock.h"
#include "game/modes/CMiniGame.h"

class MySprite;
class zokUILabel;

namespace tf {
class LayerColor;
class Node;
class Sprite;
}  // namespace tf

// The stair climbing game: a zigzag staircase rises from the lower middle of the screen and
// the arrow that matches the direction of the next step climbs it; a wrong arrow makes the
// climber step into the air and fall. The beginner game has two arrows and a 30-second clock;
// in the advanced game steps also go straight up, the staircase slides down on its own faster
// and faster once the first step is climbed, the white zone at the bottom catches a climber
// carried into it, and from the fiftieth step drops fall from the top. Mode number 33.
class jieti : public CMiniGame {
  public:
    static constexpr int kMode = 33;
    static constexpr float kStep = 48.f;
    static constexpr int kColumns = 8;
    static constexpr int kBeginner = 0;
    static constexpr int kAdvanced = 1;
    // Where a new step goes from the last one.
    enum class Direction { UpLeft, Up, UpRight };

    static jieti* create();

    // The direction of a new step above one in `column`: `draw` is the random draw, 0 or 1 in
    // the beginner game, 0 to 2 in the advanced one; the edge columns turn the staircase back.
    static Direction nextStep(int gameKind, int column, int draw);
    // The arrow keys press the arrows the game shows, as a finger would.
    void onKeyPressed(tf::EventKeyboard::KeyCode keyCode, tf::Event* event) override;
    // The arrows as the player presses them.
    void onLeft();
    void onUp();
    void onRight();
    void zidongMove();
    void jiance();
    void moveTizi();
    void updateTime(float dt);
    void timeOver();
    void updateTimeOne(float dt);
    void zidongHualuo(float t);
    void updatePengzhuang(float dt);
    void updateshuiDi(float dt);
    void GameOver();

    // "jkchuji" or "jkgaoji".
    std::string m_subMode = "jkchuji";

    int getGameKind() const { return m_gameKind; }
    int getStepsClimbed() const { return m_stepsClimbed; }
    bool getAlive() const { return m_alive; }
    bool getIsOver() const { return m_isOver; }
    float getStepTime() const { return m_stepTime; }
    int getClimberColumn() const { return m_climberColumn; }
    int getNextColumn() const { return m_nextColumn; }
    const std::vector<tf::Sprite*>& getSteps() const { return m_steps; }
    const std::vector<tf::Sprite*>& getStepViews() const { return m_stepViews; }
    tf::Sprite* getClimber() const { return m_climber; }
    tf::Sprite* getDrop() const { return m_drop; }
    tf::Sprite* getBackground() const { return m_background; }
    tf::LayerColor* getBottomZone() const { return m_bottomZone; }
    MySprite* getArrow(Direction direction) const;
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    const CCountdownClock& getClock() const { return m_clock; }
    // The column of a step, from its place in the picture.
    int columnOf(const tf::Node* step) const;

  protected:
    jieti();
    bool init() override;
    CMiniGame* createAgain() const override;

  private:
    void addStep(float x, float y, int tag);
    void addStepAbove();
    void beginnerArrow(int side);
    void advancedArrow(Direction direction);
    void climbed();
    void squash(tf::Node* climber);
    void fall(int coverOrder);
    void addArrows();
    void addScore();

    int m_gameKind = kBeginner;
    CCountdownClock m_clock;
    float m_groundHeight = 270.f;
    tf::LayerColor* m_bottomZone = nullptr;
    int m_stepsClimbed = 0;
    bool m_alive = false;
    bool m_isOver = false;
    tf::Sprite* m_background = nullptr;
    tf::Sprite* m_climber = nullptr;
    tf::Sprite* m_drop = nullptr;
    std::vector<tf::Sprite*> m_steps;
    std::vector<tf::Sprite*> m_stepViews;
    zokUILabel* m_scoreLabel = nullptr;
    int m_climberColumn = 0;
    int m_nextColumn = 0;
    float m_stepTime = 0.8f;
    Direction m_moveDir = Direction::UpLeft;
    MySprite* m_arrows[3] = {};
};
