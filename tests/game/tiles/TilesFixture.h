#pragma once

#include "engine/core/Random.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/ui/UiTestFixture.h"

// The UI fixture (headless 480 x 800 window, generated pictures, a fresh store) with the game
// data loaded from that store, black-and-white image tiles and a seeded random generator.
class TilesTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameData::getInstance()->initData();
        resetTileLook();
        tf::Random::seed(1);
    }
    void TearDown() override {
        resetTileLook();
        GameData::getInstance()->setColorSuijiCaise(false);
        UiTest::TearDown();
    }

    static CGameDataMgr* dataMgr() { return CSingleton<CGameDataMgr>::getInstance(); }
    static void resetTileLook() {
        dataMgr()->setWhiteBlockImage("whiteBlock.png");
        dataMgr()->setBlackBlockImage("main_black.png");
        dataMgr()->setIsChangeBlockColor(false);
    }
};
