#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/modes/CMiniGame.h"

class zokUILabel;
class zokUIProgressBar;

namespace tf {
class LayerColor;
class Node;
class Sprite;
}  // namespace tf

// The needle game: each tap shoots the next numbered ball up onto the turning disc, where it
// becomes a pin that turns with it; a ball that lands too close to a pin ends the game. The
// player's pins vanish again 8 to 12 s after landing, so the disc never fills up. The advanced
// game adds a five-second countdown that every pin partly refills. Mode number 29.
class Dian : public CMiniGame {
  public:
    static constexpr int kMode = 29;
    static constexpr int kStartPins = 8;
    static constexpr int kWaitingBalls = 4;

    static Dian* create();

    // Shoots the next ball; the touch is left to others.
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    // Decides whether the ball that reached the disc becomes a pin or ends the game.
    void onCollisionSp(tf::Sprite* ball);
    void updateTime(float dt);
    void updateTime01(float dt);
    static tf::Color3B yanse(int index);
    // An expired pin: its stick goes, with whatever ball it still carries.
    void myDefine(tf::Node* stick);
    // An expired pin's ball goes, unless the game is over.
    void myDefine1(tf::Node* ball);
    void GameOver();

    // "chuji" or "gaoji".
    std::string m_modeKey = "chuji";

    int getDifficulty() const { return m_difficulty; }
    int getScore() const { return m_score; }
    bool getIsOver() const { return m_isOver; }
    bool getStarted() const { return m_started; }
    bool getShotInFlight() const { return m_shotInFlight; }
    float getTimeLeft() const { return m_timeLeft; }
    float getRotatePeriod() const { return m_rotatePeriod; }
    float getScaleFactor() const { return m_scale; }
    bool getMultiColour() const { return m_multiColour; }
    const std::vector<tf::Sprite*>& getPinnedBalls() const { return m_pinnedBalls; }
    const std::vector<tf::Sprite*>& getQueuedBalls() const { return m_queuedBalls; }
    const std::vector<tf::Node*>& getPins() const { return m_pins; }
    zokUIProgressBar* getTimeBar() const { return m_timeBar; }
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    tf::Sprite* getDisc() const { return m_disc; }
    // Where a shot ball lands, on the window.
    tf::Vec2 landingPoint() const;

  protected:
    Dian();
    bool init() override;
    CMiniGame* createAgain() const override;

  private:
    tf::Color3B ballColour(int colourIndex) const;
    tf::Vec2 centre() const;
    // A ball of `colourIndex` tagged `tag`, numbered `number` (none when 0), at `at`.
    tf::Sprite* makeBall(int colourIndex, int tag, int number, const tf::Vec2& at);
    tf::Sprite* makeWaitingBall(int colourIndex, int number, int tag, const tf::Vec2& at);
    // A stick hanging from the disc centre, turned by `rotation` degrees, with its ball at the
    // far end. At order 0 it turns with the disc and takes part in the play.
    tf::Node* makePin(const tf::Color3B& colour, tf::Sprite* ball, int order, float rotation = 0.f);
    void spin(tf::Node* stick, float period);
    void pinShotBall(tf::Sprite* ball);
    void failShot(tf::Sprite* ball);
    void stopDisc();

    int m_difficulty = 1;
    float m_scale = 1.f;
    bool m_shotInFlight = false;
    bool m_ballArrived = false;
    bool m_started = false;
    bool m_isOver = false;
    bool m_multiColour = false;
    std::array<int, kWaitingBalls> m_queueColours{};
    tf::LayerColor* m_board = nullptr;
    tf::Sprite* m_disc = nullptr;
    zokUIProgressBar* m_timeBar = nullptr;
    std::vector<tf::Sprite*> m_pinnedBalls;
    std::vector<tf::Sprite*> m_queuedBalls;
    std::vector<tf::Node*> m_pins;
    float m_elapsed = 0.f;
    float m_rotatePeriod = 5.f;
    float m_timeLeft = 6.f;
    int m_score = 0;
    zokUILabel* m_scoreLabel = nullptr;
};
