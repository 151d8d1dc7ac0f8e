#pragma once

#include "game/themed/CThemedMode.h"

namespace tf {
class Sprite;
}

// Lightning: a few seconds into the game the screen starts going black, thunder rolls and the
// flashes are all the player sees of the board before it clears again. The speed grows by 4
// with every tile while it is below 850. Mode number 11.
class CShanDianMode : public CThemedMode {
  public:
    static constexpr int kMode = 11;

    static CShanDianMode* create();

    void onGameStart() override;

    // Speed added per correct tile, and the bound below which the speed still grows.
    virtual int getValSpeed() const { return static_cast<int>(m_rules.speedStep); }
    virtual void setValSpeed(int speed) { m_rules.speedStep = static_cast<float>(speed); }
    virtual int getMaxSpeed() const { return static_cast<int>(m_rules.speedCap); }
    virtual void setMaxSpeed(int speed) { m_rules.speedCap = static_cast<float>(speed); }

    // Once, 1.5 s after the first tap: the warning sign drifts up and fades.
    void _ShowTipText(float dt);
    // Once, 4 s after the first tap: the lightning starts.
    void _ShowShanDian(float dt);

    tf::Sprite* getDarkOverlay() const { return m_darkOverlay; }
    tf::Sprite* getTipSprite() const { return m_tipSprite; }

  protected:
    CShanDianMode();
    void initLook() override;
    void onFirstTap() override;
    void stopTimers() override;

  private:
    tf::Sprite* m_darkOverlay = nullptr;
    tf::Sprite* m_tipSprite = nullptr;
};
