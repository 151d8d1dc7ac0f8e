#pragma once

#include <string>
#include <vector>

#include "game/modes/CMiniGame.h"

class CBackgroundControl;

namespace tf {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace tf

// The flying bird game: each tap gives the bird an upward speed while gravity pulls it down and
// a landscape scrolls past. Batches of five items drift in from the right; they add or take 3
// seconds of the 30-second clock, or halve or double the flown distance, which is the score.
// The game ends when the bird falls to the ground or the clock runs out. Mode number 35.
class MiNiGame : public CMiniGame {
  public:
    static constexpr int kMode = 35;
    // What an item does, as its tag.
    enum ItemKind { kMoreTime = 0, kLessTime = 1, kHalfDistance = 2, kDoubleDistance = 3 };

    // The game's screen, as the mode table starts it.
    static tf::Scene* createScene();
    static MiNiGame* create();
    ~MiNiGame() override;

    void onExit() override;
    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void update(float dt) override;
    void updateTimeOne(float dt);
    void createItem(float dt);
    void doGameOver(bool timeOut);

    bool getReady() const { return m_ready; }
    bool getIsOver() const { return m_over; }
    tf::Sprite* getBird() const { return m_bird; }
    tf::Sprite* getTip() const { return m_tip; }
    tf::ProgressTimer* getTimeBar() const { return m_timeBar; }
    CBackgroundControl* getBackground() const { return m_background; }
    const std::vector<tf::Sprite*>& getItems() const { return m_items; }
    int getBatchCount() const { return m_batchCount; }
    int getDoublerCount() const { return m_doublerCount; }
    float getDifficulty() const { return m_difficulty; }
    float getDistance() const { return m_distance; }
    void setDistance(float distance) { m_distance = distance; }
    int getTimeLeft() const { return m_timeLeft; }
    void setTimeLeft(int seconds) { m_timeLeft = seconds; }
    int getDistanceShown() const { return m_distanceShown; }
    float getVelocity() const { return m_velocity; }

  protected:
    MiNiGame() : CMiniGame(kMode) {}
    bool init() override;
    CMiniGame* createAgain() const override;

  private:
    void addBackground();
    void addBird();
    void addTip();
    void addClock();
    void _onShowTip(float dt);
    void _onFirstTap();
    void moveItems(float dt);
    // Applies a taken item's effect, its sound and its pop-up.
    void takeItem(tf::Sprite* item);
    static int drawKind(int batch, int& doublers);
    tf::Sprite* makeItem(int kind, int place);

    std::string m_modeKey;
    CBackgroundControl* m_background = nullptr;
    bool m_ready = false;
    bool m_over = false;
    tf::Sprite* m_tip = nullptr;
    tf::Sprite* m_bird = nullptr;
    tf::ProgressTimer* m_timeBar = nullptr;
    tf::Label* m_distanceLabel = nullptr;
    int m_batchCount = 0;
    int m_doublerCount = 0;
    float m_velocity = 0.f;
    float m_difficulty = 0.f;
    float m_distance = 0.f;
    int m_timeLeft = 30;
    int m_distanceShown = 0;
    std::vector<tf::Sprite*> m_items;
};
