/*
 * Configures a CThemedMode game with rule values and a few hooks that set the background, the tile
 * look, the start row and the fading of played rows; it adds no timers or judging of its own.
 */
#include "game/themed/CCaiSe.h"

#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/shell/CSingleton.h"
#include "game/themed/ShengDan.h"
#include "game/tiles/CColorRow.h"

namespace {

constexpr uint8_t kPlayedRowOpacity = 80;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_31.png";
    rules.pickImage2 = "bk_t_108.png";
    rules.pickImage3 = "cdn_t_81.png";
    rules.pickAtConstruction = true;
    rules.speedStep = 2.f;
    rules.slowEnd = true;
    rules.borrowsTileLook = true;
    rules.playId = CCaiSe::kMode;
    rules.resultMode = CCaiSe::kMode;
    rules.resultSubMode = "Ddianji";
    rules.recordKey = "CaiSe";
    rules.resultBackground = tf::Color4B{36, 197, 212, 255};
    return rules;
}

}  // namespace

CCaiSe::CCaiSe() : CThemedMode(rules()) {}

CCaiSe* CCaiSe::create() {
    return finishCreate(new CCaiSe());
}

void CCaiSe::initLook() {
    showBackground("syn_bg_3.jpg", true);
}

void CCaiSe::applyTileLook() {
    // Both settings live in shared singletons rather than in this scene, so changing them reaches
    // beyond it.
    GameData::getInstance()->setColorSuijiCaise(true);
    CSingleton<CGameDataMgr>::getInstance()->setIsChangeBlockColor(false);
}

void CCaiSe::onBoardBuilt() {
    paintStartRow("gameBlock_white.png");
}

void CCaiSe::onCorrectTap(CColorRow* tapped, CColorRow*) {
    // Fades the whole row, not just the tapped tile, to 80 of 255, about 31 percent.
    tapped->setOpacity(kPlayedRowOpacity);
}
