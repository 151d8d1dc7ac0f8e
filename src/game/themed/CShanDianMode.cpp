/*
 * Darkens and flashes the screen during play. The first tap sets two separate one-shot timers, one
 * for the sign and one for the lightning, which then repeats as an action on the overlay. The sign
 * has a higher order than the overlay, so the dark does not cover it.
 */
#include "game/themed/CShanDianMode.h"

#include "engine/scene/Sprite.h"
#include "game/themed/CHazardEffects.h"
#include "game/ui/Tools.h"

namespace {

const char* const kTipKey = "_ShowTipText";
const char* const kLightningKey = "_ShowShanDian";
constexpr int kOverlayOrder = 10;
constexpr int kTipOrder = 20;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_12.png";
    rules.pickImage2 = "bk_t_89.png";
    rules.startSpeed = 550;
    rules.speedStep = 10.f;
    rules.speedCap = 2000.f;
    rules.playId = CShanDianMode::kMode;
    rules.resultMode = CShanDianMode::kMode;
    rules.recordKey = "shandian";
    return rules;
}

}  // namespace

CShanDianMode::CShanDianMode() : CThemedMode(rules()) {}

CShanDianMode* CShanDianMode::create() {
    return finishCreate(new CShanDianMode());
}

void CShanDianMode::initLook() {
    m_darkOverlay = CHazardEffects::createDarkOverlay();
    addChild(m_darkOverlay, kOverlayOrder);
    m_tipSprite = zok_CreateSprite("tsn_t_2.png");
    m_tipSprite->setPosition(perVec2(0.5f, 0.75f));
    m_tipSprite->setVisible(false);
    addChild(m_tipSprite, kTipOrder);
}

void CShanDianMode::onGameStart() {
    // These replace the 10 and 2000 from rules() before the base class starts, so each game begins
    // with the same growth whatever the setters did earlier.
    m_rules.speedStep = 4.f;
    m_rules.speedCap = 850.f;
    CThemedMode::onGameStart();
    // A cycle left running could have stopped at any opacity, so the sheet is cleared as well.
    m_darkOverlay->stopAllActions();
    m_darkOverlay->setOpacity(0);
}

void CShanDianMode::onFirstTap() {
    scheduleOnce([this](float dt) { _ShowShanDian(dt); }, 4.f, kLightningKey);
    scheduleOnce([this](float dt) { _ShowTipText(dt); }, 1.5f, kTipKey);
}

void CShanDianMode::_ShowTipText(float) {
    CHazardEffects::floatTipAway(m_tipSprite, false);
}

void CShanDianMode::_ShowShanDian(float) {
    m_darkOverlay->stopAllActions();
    m_darkOverlay->runAction(CHazardEffects::lightningCycle());
}

void CShanDianMode::stopTimers() {
    unschedule(kLightningKey);
    unschedule(kTipKey);
    // Unscheduling only prevents timers that have not fired; lightning and sign already under way
    // are actions and must be stopped separately.
    m_darkOverlay->stopAllActions();
    m_tipSprite->stopAllActions();
}
