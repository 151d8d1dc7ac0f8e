#pragma once

#include "game/themed/CThemedMode.h"

namespace tf {
class Sprite;
}

// The rotating board: a sign warns, and two to three and a half seconds later the board turns
// upside down; again and again, every six seconds or so. Taps keep working on the turned board.
// Mode number 6; it plays without the banner.
class CRotationView : public CThemedMode {
  public:
    static constexpr int kMode = 6;

    static CRotationView* create();

    void onEnter() override;
    void _delayRotation(float dt);

    tf::Sprite* getTipSprite() const { return m_tipSprite; }

  protected:
    CRotationView();
    void initLook() override;
    void onFirstTap() override;
    void stopTimers() override;
    // A correct tap counts when the tapped row has not been tapped before.
    bool isFirstHit(const CColorRow* tapped, const CColorRow* current) const override;

  private:
    tf::Sprite* m_tipSprite = nullptr;
};
