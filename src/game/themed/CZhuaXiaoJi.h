#pragma once

#include <string>

#include "game/themed/CThemedMode.h"

// Jumping tiles: every second the target of the fourth or fifth row from the bottom jumps to
// another column ("kuaishan"); in double mode ("shuangshan") the row above it jumps too. Mode
// number 7.
class CZhuaXiaoJi : public CThemedMode {
  public:
    static constexpr int kMode = 7;

    static CZhuaXiaoJi* create();

    std::string recordKey() const override;
    std::string resultSubMode() const override { return m_subMode; }

    // Every second while playing: makes one target (two in double mode) jump.
    void _BlockAction(float dt);

    // Set by the starter before the scene runs.
    std::string m_subMode;
    int m_isDouble = 0;

  protected:
    CZhuaXiaoJi();
    void onFirstTap() override;
    void stopTimers() override;
    void showModeRandomPick() override;

  private:
    // The target of the row at board position `k` jumps; whether the row was touched stays.
    void jumpTarget(int k);
};
