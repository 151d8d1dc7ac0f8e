#pragma once

#include <string>

#include "game/modes/CGameBaseMode.h"

class zokUIProgressBar;

// The race against the clock: as many rows as possible in 15, 30, 50 or 100 seconds. The board
// only moves after a hit, by one row; the countdown (minutes, seconds, hundredths) starts with
// the first touch and a bar drains beside it, from green to red. Time running out is a success
// with the rows hit as the score; a wrong tap ends the game too, and its rows still count.
// Mode number 4.
class CTimeLimitMode : public CGameBaseMode {
  public:
    static constexpr int kMode = 4;
    // The board speed the starters give (points per second before the screen factor).
    static constexpr int kStartSpeed = 1200;

    static CTimeLimitMode* create();

    // The clock's text for `seconds` left, "%02d:%02d:%02d" in minutes, seconds and
    // hundredths. With `jitter`, the hundredths move by -1, 0 or +1 (wrapping within 0 to 99)
    // so that they flicker while the clock runs.
    static std::string countdownText(float seconds, bool jitter);

    // The base key the best of this game is stored under.
    std::string getRecordKey() const;

    void onGameStart() override;
    void onBlockTouch(tf::Node* node) override;
    // The countdown, and the board's rest after each scrolled row.
    void TimeLimitUpdate(float dt);
    // The base game-over with `errorSound`, then the countdown stops.
    void _doGameOver(const std::string& errorSound);
    void _doGameOver() override;
    void doGoOoverScene(float dt) override;

    float getTimeLeft() const { return m_timeLeft; }
    zokUIProgressBar* getProgressBar() const { return m_progressBar; }

    // Set by the starter: the limit in seconds and the same as decimal text.
    float m_timeLimit = 5.f;
    std::string m_limitText;

  protected:
    CTimeLimitMode() = default;
    bool init() override;
    bool scoreDueRow(CColorRow* tapped, CColorRow* current) override;

  private:
    float m_timeLeft = 0.f;
    float m_secondsPerPercent = 0.f;
    zokUIProgressBar* m_progressBar = nullptr;
};
