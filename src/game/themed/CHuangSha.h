#pragma once

#include "game/themed/CThemedMode.h"

// Sandstorm: every few seconds a curtain of sand sweeps down over the tiles and back up. The
// speed grows by 5 with every tile while it is below 1000. Mode number 13.
class CHuangSha : public CThemedMode {
  public:
    static constexpr int kMode = 13;
    // The scene's action that brings the curtain in.
    static constexpr int kCurtainActionTag = 101;

    static CHuangSha* create();

    // Speed added per correct tile, and the bound below which the speed still grows.
    virtual int getValSpeed() const { return static_cast<int>(m_rules.speedStep); }
    virtual void setValSpeed(int speed) { m_rules.speedStep = static_cast<float>(speed); }
    virtual int getMaxSpeed() const { return static_cast<int>(m_rules.speedCap); }
    virtual void setMaxSpeed(int speed) { m_rules.speedCap = static_cast<float>(speed); }

    void _delayHuangSha(float dt);

  protected:
    CHuangSha();
    void onFirstTap() override;
    void stopTimers() override;

  private:
    void addCurtain();
};
