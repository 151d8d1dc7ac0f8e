#pragma once

#include <string>

#include "game/themed/CThemedMode.h"

namespace tf {
class Sprite;
}

// Earthquake: every two seconds the board shakes. "qingzhen" (level 0) only shakes; "qiangzhen"
// (level 1) also makes one target high on the board jump after each shake; "mori" (level 2)
// shakes twice as hard, makes one to four targets jump, and four seconds in the lightning
// starts. Mode number 8.
class CDiZhenMode : public CThemedMode {
  public:
    static constexpr int kMode = 8;
    static constexpr float kQuakeInterval = 2.f;

    static CDiZhenMode* create();
    // The name of `level`, or empty for an unknown one.
    static std::string levelName(int level);

    void onGameStart() override;
    std::string recordKey() const override;
    std::string resultSubMode() const override { return m_subMode; }

    // Speed added per correct tile, and the bound below which the speed still grows.
    virtual int getValSpeed() const { return static_cast<int>(m_rules.speedStep); }
    virtual void setValSpeed(int speed) { m_rules.speedStep = static_cast<float>(speed); }
    virtual int getMaxSpeed() const { return static_cast<int>(m_rules.speedCap); }
    virtual void setMaxSpeed(int speed) { m_rules.speedCap = static_cast<float>(speed); }

    // Every 2 s while playing: the shake, and at levels 1 and 2 the jumping targets after it.
    void _onDiZhenEvent(float dt);
    // Gives new target columns to untouched rows at board positions 3 to 5.
    void _onDelayRand();
    // Level 2, once, 4 s after the first tap: the lightning starts.
    void _ShowShanDian(float dt);

    tf::Sprite* getDarkOverlay() const { return m_darkOverlay; }
    int getQuakeAmplitude() const { return m_quakeAmplitude; }
    float getQuakeStepTime() const { return m_quakeStepTime; }

    // Set by the starter before the scene runs.
    int m_level = 0;
    std::string m_subMode;

  protected:
    CDiZhenMode();
    void initLook() override;
    void onFirstTap() override;
    void stopTimers() override;
    void showModeRandomPick() override;

  private:
    tf::Sprite* m_darkOverlay = nullptr;
    int m_quakeAmplitude = 150;
    float m_quakeStepTime = 0.08f;
};
