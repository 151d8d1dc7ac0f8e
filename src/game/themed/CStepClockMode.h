#pragma once

#include "game/themed/CThemedMode.h"

class zokUIProgressBar;

// The themed modes that race a clock on a board that rests between taps: every correct tap
// scrolls the board by exactly one row, the clock starts with the first tap and runs down every
// frame, and the game ends when it reaches zero. A mode says what its clock looks like and what
// a tile earns.
class CStepClockMode : public CThemedMode {
  public:
    // The time-out picture, left over from an earlier game until the next one starts.
    static constexpr const char* kTimeOutName = "timeOutSp";

    // Every frame once play has begun: the clock, and the board's rest after each row.
    void TimeLimitUpdate(float dt);

    float getTimeLeft() const { return m_timeLeft; }
    void setTimeLeft(float seconds) { m_timeLeft = seconds; }
    zokUIProgressBar* getTimeBar() const { return m_timeBar; }

    // The starting time in seconds.
    float m_totalTime = 5.f;

  protected:
    explicit CStepClockMode(Rules rules);

    // The first playable row gets a new target with the start hint over it; the clock is full.
    void onBoardBuilt() override;
    void onFirstTap() override;
    // The board scrolls on towards the row after this one.
    void onCorrectTap(CColorRow* tapped, CColorRow* current) override;
    void stopTimers() override;
    // Shows the time left (and the bar's look) after the clock has moved.
    virtual void showClock() = 0;
    // The clock has just run out; the game ends right after.
    virtual void onTimeOut() {}

    float m_timeLeft = 0.f;
    float m_percentUnit = 0.f;
    zokUIProgressBar* m_timeBar = nullptr;
};
