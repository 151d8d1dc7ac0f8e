#pragma once

#include "game/themed/CThemedMode.h"

// Colourful tiles: every target takes one of the colourful pictures at random, on a
// colourful background; a played row fades. The speed grows by 2 with every tile. Sub-mode 0
// of mode number 30 (the countdown variant is sub-mode 1).
class CCaiSe : public CThemedMode {
  public:
    static constexpr int kMode = 30;

    static CCaiSe* create();

  protected:
    CCaiSe();
    void initLook() override;
    void applyTileLook() override;
    void onBoardBuilt() override;
    void onCorrectTap(CColorRow* tapped, CColorRow* current) override;
};
