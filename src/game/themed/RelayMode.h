#pragma once

#include "game/themed/CStepClockMode.h"

// The relay: ten seconds on the clock, ten more for every fifty tiles, and as many tiles as the
// time allows. The clock is the number shown on the score plate, with a bar at the top that
// drains from green to red. Mode number 26.
class RelayMode : public CStepClockMode {
  public:
    static constexpr int kMode = 26;
    static constexpr int kStartSpeed = 1200;
    static constexpr float kRelayLength = 10.f;
    static constexpr float kBonusTime = 10.f;
    static constexpr const char* kTipName = "tipBg";

    static RelayMode* create();
    // The clock's text: one decimal and the glyph strip's '-' after it.
    static std::string clockText(float seconds);

    void onBlockTouch(tf::Node* node) override;
    // Ten more seconds, with a "10" flying from the middle of the screen to the clock.
    void addGameTotalTime();

    // Tiles between two time bonuses.
    int m_bonusEvery = 50;

  protected:
    RelayMode();
    bool init() override;
    void onBoardBuilt() override;
    void onCorrectTap(CColorRow* tapped, CColorRow* current) override;
    void showClock() override;
    void onTimeOut() override;
};
