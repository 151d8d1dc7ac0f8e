#pragma once

#include "game/themed/CThemedMode.h"

namespace tf {
class Sprite;
}

// Ice: snow falls over the game and, every two seconds, a target high on the board freezes.
// The first right tap on a frozen tile only breaks the ice; the tile must be tapped again to
// count, and a row that leaves the screen still frozen or unplayed ends the game. Mode
// number 5.
class CCBaoXueMode : public CThemedMode {
  public:
    static constexpr int kMode = 5;
    // The ice sprite's tag on its row.
    static constexpr int kIceTag = 8888;
    static constexpr int kIceOrder = 20;

    static CCBaoXueMode* create();

    void onBlockTouch(tf::Node* node) override;
    void onCycleBlock() override;

    // Once, 2 s after the first tap: shows the sign and starts the freezing.
    void _ShowTipText(float dt);
    // Every 2 s: freezes the target of the fourth or fifth row from the bottom.
    void _onBingBaoEvent(float dt);

    // The ice on `row`, or nullptr.
    static tf::Sprite* getIce(const CColorRow* row);
    // Freezes `row` unless it is touched or frozen already; whether it froze.
    bool freezeRow(CColorRow* row);
    tf::Sprite* getTipSprite() const { return m_tipSprite; }

  protected:
    CCBaoXueMode();
    void initLook() override;
    void onBoardBuilt() override;
    void onFirstTap() override;
    void onCorrectTap(CColorRow* tapped, CColorRow* current) override;
    void stopTimers() override;
    void decorateResult(CGameFinishedScene* result) override;

  private:
    void breakIce(CColorRow* row);
    static void removeIce(CColorRow* row);

    tf::Sprite* m_tipSprite = nullptr;
};
