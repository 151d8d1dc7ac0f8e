#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "game/themed/CStepClockMode.h"

namespace tf {
class Sprite;
}

// The colourful countdown: colourful tiles on a board that moves one row per tile, against a
// candle that burns down in five seconds. Every tile gives 0.3 s back, but the candle never
// holds more than five seconds. Sub-mode 1 of mode number 30.
class ShengDan : public CStepClockMode {
  public:
    static constexpr int kMode = 30;
    static constexpr const char* kSubMode = "Dzidong";
    static constexpr int kStartSpeed = 1200;
    static constexpr float kTimePerTile = 0.3f;
    static constexpr float kTimeCap = 5.f;

    static ShengDan* create();
    ~ShengDan() override;

    tf::Sprite* getCandle() const { return m_candle; }
    std::string resultSubMode() const override { return m_subMode; }

    // Set by the colourful pop-up menu.
    std::string m_subMode = kSubMode;

  protected:
    ShengDan();
    bool init() override;
    void initLook() override;
    void applyTileLook() override;
    void onBoardBuilt() override;
    void onCorrectTap(CColorRow* tapped, CColorRow* current) override;
    void showClock() override;

  private:
    tf::Vec2 m_platePos;
    tf::Sprite* m_candle = nullptr;
};
