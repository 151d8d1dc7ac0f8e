#pragma once

#include "game/themed/CThemedMode.h"

// Fog: one row in six comes in all black; its false targets fade away only as it nears the
// player, and the faster the board runs, the sooner they go. The speed grows by 5 with every
// tile while it is below 1200. Mode number 12.
class CMiWu : public CThemedMode {
  public:
    static constexpr int kMode = 12;
    // The fog row's place on the board when a game starts (the sixth row from the bottom).
    static constexpr int kFogRowPosition = 5;
    static constexpr float kFadeTime = 0.45f;

    static CMiWu* create();

    void onGameStart() override;
    void onCycleBlock() override;
    void onCycleBlockFinished() override;

    virtual float getValSpeed() const { return m_rules.speedStep; }
    virtual void setValSpeed(float speed) { m_rules.speedStep = speed; }

    // How long the false targets stay before they fade: 1 s at the start speed, nothing once
    // the board runs 600 faster.
    float decoyDelay() const;

    int m_speedLimit = 1200;

  private:
    CMiWu();
    // Every tile of `row` shows as a target, the false ones fading after decoyDelay().
    void shroud(CColorRow* row);
};
