#pragma once

#include "game/themed/CThemedMode.h"

namespace tf {
class Sprite;
}

// Roller coaster: two seconds after the first tap the board speeds up to 1200, brakes down to
// 650, and swings like that for the rest of the game, a sign announcing every change. Mode
// number 9.
class CGuoShanChe : public CThemedMode {
  public:
    static constexpr int kMode = 9;
    // The scene's action that starts the swing.
    static constexpr int kSwingActionTag = 10;
    enum Phase { kNotStarted = 0, kSpeedingUp = 1, kBraking = 2 };

    static CGuoShanChe* create();

    // Every frame while playing: speeds up or brakes according to the phase.
    void update(float dt) override;
    // Every frame once the swing has begun: switches the phase at the ends of the swing.
    void _speedUpdate(float dt);

    int getSpeedPhase() const { return m_speedPhase; }
    tf::Sprite* getTipSprite() const { return m_tipSprite; }

    int m_accel = 50;
    int m_topSpeed = 1200;
    int m_bottomSpeed = 650;

  protected:
    CGuoShanChe();
    void initLook() override;
    void onFirstTap() override;
    void stopTimers() override;

  private:
    void switchPhase(int phase, const char* tipFrame);

    int m_speedPhase = kNotStarted;
    tf::Sprite* m_tipSprite = nullptr;
};
