#pragma once

#include "game/themed/CThemedMode.h"

// Cat paws: spider-web targets on a cat picture, each judged on its own row; a played web
// shows a paw print. The speed grows by 2 with every tile. Mode number 14.
class CMaoZhua : public CThemedMode {
  public:
    static constexpr int kMode = 14;

    static CMaoZhua* create();

  protected:
    CMaoZhua();
    void initLook() override;
    void onCorrectTap(CColorRow* tapped, CColorRow* current) override;
};
