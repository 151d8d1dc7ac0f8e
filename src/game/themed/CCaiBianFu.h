#pragma once

#include "game/themed/CThemedMode.h"

// Halloween bats: white tiles on a night picture; every played tile lets a swarm of bats out.
// The speed grows by 2 with every tile. Mode number 1.
class CCaiBianFu : public CThemedMode {
  public:
    static constexpr int kMode = 1;

    static CCaiBianFu* create();

  protected:
    CCaiBianFu();
    void initLook() override;
};
