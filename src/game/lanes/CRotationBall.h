#pragma once

#include <array>
#include <list>

#include "game/modes/CMiniGame.h"

class CBallTable;
class zokUIProgressBar;

namespace tf {
class Label;
class Sprite;
}  // namespace tf

// Three rings of six balls spin around the middle of the screen, neighbours in opposite
// directions; in each ring one ball has a colour of its own. Tapping the odd ball of the outer
// ring scores, plays the next note and refills the draining time bar a little; any other ball
// of it shakes the screen and costs a quarter of the bar. Either way the outer ring bursts, the
// others move out and a new, slightly faster ring grows in the middle. The game ends when the
// bar runs dry. Mode number 21.
class CRotationBall : public CMiniGame {
  public:
    static constexpr int kMode = 21;
    static constexpr float kStartSpinTime = 5.f;
    static constexpr float kRightGain = 10.f;
    static constexpr float kWrongLoss = 25.f;
    // Per cent lost per second of play.
    static constexpr float kDrain = 10.f;

    static CRotationBall* create();

    void onEnter() override;
    void onExit() override;

    void initGame();
    void onError();
    void onRight();
    void updateTime(float dt);
    // The outer ring bursts and the others move out; a new ring grows in the middle.
    void addNewBall();
    void doGameOver(float dt);
    void doScreenShake();

    int getScore() const { return m_score; }
    float getSpinTime() const { return m_spinTime; }
    const std::list<CBallTable*>& getRings() const { return m_rings; }
    zokUIProgressBar* getTimeBar() const { return m_timeBar; }
    tf::Sprite* getTipPanel() const { return m_tipPanel; }
    tf::Label* getScoreLabel() const { return m_scoreLabel; }
    bool getIsOver() const { return m_isOver; }

  protected:
    CRotationBall();
    bool init() override;

  private:
    // A ring spinning one full turn per m_spinTime, the way m_reverseSpinNext says.
    CBallTable* addRing(float scale);
    void listenToFrontRing();
    void silenceFrontRing();
    void startDraining();
    void changeBar(float by);
    void endIn(float delay);

    int m_ballCount = 6;
    std::list<CBallTable*> m_rings;
    float m_spinTime = kStartSpinTime;
    std::array<float, 3> m_ringScales{1.2f, 0.6f, 0.2f};
    zokUIProgressBar* m_timeBar = nullptr;
    tf::Label* m_scoreLabel = nullptr;
    int m_score = 0;
    tf::Sprite* m_tipPanel = nullptr;
    bool m_reverseSpinNext = false;
    tf::Node* m_decoration = nullptr;
    bool m_isOver = false;
};
