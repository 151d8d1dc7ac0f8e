#pragma once

#include "game/themed/CThemedMode.h"

class zokUIProgressBar;

namespace tf {
class Sprite;
}

// Candlelight: no single mistake ends the game. Every wrong tap and every tile that gets away
// burns a thirtieth of the candle and the screen grows darker with it; the game ends when a
// tile gets away once the candle is out. The board speeds up slowly all game long. Mode
// number 3.
class CZhuGuangMode : public CThemedMode {
  public:
    static constexpr int kMode = 3;
    // What one mistake burns, in percent of the candle: thirty mistakes burn it all.
    static constexpr float kBurnPerLoss = 3.333333f;
    // Below this percentage the candle is out.
    static constexpr float kOutBelow = 1.f;
    static constexpr int kOverlayOrder = 100;

    static CZhuGuangMode* create();

    void onGameStart() override;
    void onBlockTouch(tf::Node* node) override;
    void onCycleBlock() override;

    // Every frame while playing: the board gains m_accel points per second each second, up to
    // m_topSpeed.
    void addSpeedUpdate(float dt);
    void _onRemoveNode(tf::Node* node);

    zokUIProgressBar* getCandleBar() const { return m_candleBar; }
    tf::Sprite* getDarkOverlay() const { return m_darkOverlay; }
    tf::Sprite* getHintPanel() const { return m_hintPanel; }

    float m_accel = 4.f;
    float m_topSpeed = 1200.f;

  protected:
    CZhuGuangMode();
    void initLook() override;
    void onFirstTap() override;
    void stopTimers() override;

  private:
    // One mistake: the candle burns down and the screen darkens to match.
    void burnCandle();
    void showDropped(const CColorRow* row);

    tf::Sprite* m_hintPanel = nullptr;
    zokUIProgressBar* m_candleBar = nullptr;
    tf::Sprite* m_darkOverlay = nullptr;
};
