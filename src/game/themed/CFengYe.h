#pragma once

#include "game/themed/CThemedMode.h"

// Maple leaves: orange targets over an autumn picture on a sky-blue ground; every played tile
// scatters leaves. The speed grows by 2 with every tile. Mode number 31.
class CFengYe : public CThemedMode {
  public:
    static constexpr int kMode = 31;

    static CFengYe* create();

  protected:
    CFengYe();
    void initLook() override;
};
