#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "game/climbing/CCountdownClock.h"
#include "game/modes/CMiniGame.h"

class zokUILabel;

namespace tf {
class LayerColor;
class Sprite;
}  // namespace tf

// The arrow swipe game: a column of three arrows, the lowest one large. A green arrow asks for
// a swipe along it, a red (reversed) one for a swipe the opposite way; a right swipe scores,
// bursts the lowest arrow and brings a new one in at the top, a wrong one ends the game. The
// beginner and advanced games run on a 30-second clock (only the advanced one has reversed
// arrows); in the marching game the column comes down on its own, faster and faster, and an
// arrow that reaches the bottom unswiped ends the game. Mode number 32.
class kuaiJian : public CMiniGame {
  public:
    static constexpr int kMode = 32;
    enum Kind { kBeginner = 0, kAdvanced = 1, kMarching = 2 };
    // Directions, clockwise from right: an arrow picture points right and is turned by 90
    // degrees per step.
    enum Dir { kRight = 0, kDown = 1, kLeft = 2, kUp = 3 };
    static constexpr const char* kPlain = "zheng";
    static constexpr const char* kReversed = "fu";

    static kuaiJian* create();

    // Whether a swipe by (dx, dy) goes in `direction`: within 45 degrees of it, both ends
    // included; a swipe of no length goes nowhere.
    static bool swipeMatches(int direction, float dx, float dy);
    // The direction the arrow asks for: its own, or the opposite one when it is reversed.
    static int askedDirection(const tf::Node* arrow);

    bool TouchBegin(tf::Touch* touch, tf::Event* event) override;
    void TouchEnded(tf::Touch* touch, tf::Event* event) override;
    void setScaleJian();
    void updateJishi(float dt);
    void updateTime(float dt);
    void tiHuan();
    void shiBai();
    void zidongHualuo(float t);
    void GameOver();

    // "kchuji", "kgaoji" or "kzhuangjua".
    std::string m_subMode = "kchuji";

    int getGameKind() const { return m_gameKind; }
    int getScore() const { return m_score; }
    bool getFailed() const { return m_failed; }
    bool getStopped() const { return m_stopped; }
    bool getIsOver() const { return m_isOver; }
    int getNeedDir() const { return m_needDir; }
    float getMarchTime() const { return m_marchTime; }
    // The arrows on screen, lowest first.
    std::vector<tf::Sprite*> getArrows() const;
    tf::Sprite* getTipPanel() const { return m_tipPanel; }
    zokUILabel* getScoreLabel() const { return m_scoreLabel; }
    const CCountdownClock& getClock() const { return m_clock; }
    // Where the arrow of `slot` stands (slot 3 is where a new one comes in).
    static tf::Vec2 slotPosition(int slot);

  protected:
    kuaiJian();
    bool init() override;
    CMiniGame* createAgain() const override;

  private:
    tf::Sprite* makeArrow(int slot, bool mayReverse);
    void addTipPanel();
    void addScore();
    void showScore();
    void fail();
    void marchSwipe(bool matched);
    void blinkWrong(tf::Sprite* arrow);

    std::vector<tf::Sprite*> m_arrowQueue;
    zokUILabel* m_scoreLabel = nullptr;
    int m_score = 0;
    bool m_failed = false;
    float m_marchTime = 1.f;
    int m_gameKind = kBeginner;
    bool m_isOver = false;
    bool m_stopped = false;
    tf::LayerColor* m_arrowLayer = nullptr;
    std::array<tf::Sprite*, 3> m_slots{};
    int m_needDir = kRight;
    tf::Vec2 m_touchStart;
    tf::Sprite* m_tipPanel = nullptr;
    CCountdownClock m_clock;
};
