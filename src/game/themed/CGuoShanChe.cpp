/*
 * Makes the board's speed swing between two bounds while a game runs. The first tap starts the
 * per-frame update, which changes the speed, and a delayed action that schedules _speedUpdate,
 * which chooses the phase. Both work through m_speedPhase: while it is kNotStarted, update leaves
 * the speed alone.
 */
#include "game/themed/CGuoShanChe.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/tiles/CColorMoveView.h"
#include "game/ui/Tools.h"

namespace {

const char* const kSwingKey = "_speedUpdate";
const char* const kUpFrame = "tsn_t_13.png";
const char* const kDownFrame = "tsn_t_14.png";
constexpr int kTipOrder = 20;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_10.png";
    rules.pickImage2 = "bk_t_87.png";
    rules.startSpeed = 700;
    rules.playId = CGuoShanChe::kMode;
    rules.resultMode = CGuoShanChe::kMode;
    rules.recordKey = "guoshanche";
    return rules;
}

}  // namespace

CGuoShanChe::CGuoShanChe() : CThemedMode(rules()) {}

CGuoShanChe* CGuoShanChe::create() {
    return finishCreate(new CGuoShanChe());
}

void CGuoShanChe::initLook() {
    m_tipSprite = zok_CreateSprite(kUpFrame);
    m_tipSprite->setPosition(perVec2(0.5f, 0.75f));
    m_tipSprite->setVisible(false);
    addChild(m_tipSprite, kTipOrder);
}

void CGuoShanChe::onFirstTap() {
    tf::Action* swing = runAction(
        tf::Sequence::create(tf::DelayTime::create(2.f), tf::CallFunc::create([this] {
                                 schedule([this](float dt) { _speedUpdate(dt); }, kSwingKey);
                             }),
                             nullptr));
    // The tag lets stopTimers cancel the delay itself; otherwise a stop within the first 2 s would
    // be followed by the callback scheduling the swing again.
    swing->setTag(kSwingActionTag);
    scheduleUpdate();
}

void CGuoShanChe::update(float dt) {
    if (!m_board) return;
    float& speed = m_board->m_speed;
    const float step = static_cast<float>(m_accel) * dt;
    // The bound is tested before the step, so the speed can end slightly past it; _speedUpdate
    // therefore compares with >= and <=. With m_accel at 50, going from 700 to 1200 takes about 10
    // s of these steps alone.
    if (m_speedPhase == kSpeedingUp && speed < static_cast<float>(m_topSpeed)) speed += step;
    if (m_speedPhase == kBraking && speed > static_cast<float>(m_bottomSpeed)) speed -= step;
}

void CGuoShanChe::_speedUpdate(float) {
    if (!m_board) return;
    const float speed = m_board->m_speed;
    if (m_speedPhase == kNotStarted) {
        switchPhase(kSpeedingUp, kUpFrame);
    } else if (m_speedPhase == kSpeedingUp && speed >= static_cast<float>(m_topSpeed)) {
        switchPhase(kBraking, kDownFrame);
    } else if (m_speedPhase == kBraking && speed <= static_cast<float>(m_bottomSpeed)) {
        switchPhase(kSpeedingUp, kUpFrame);
    }
}

void CGuoShanChe::switchPhase(int phase, const char* tipFrame) {
    m_speedPhase = phase;
    m_tipSprite->setSpriteFrame(zok_GetSpriteFrame(tipFrame));
    m_tipSprite->setPosition(perVec2(0.5f, 0.7f));
    m_tipSprite->setVisible(true);
    // An earlier sign may still be fading, and its fade would work against the new one.
    m_tipSprite->stopAllActions();
    // The zero-length FadeIn brings back the opacity that the previous sign's FadeOut took down to
    // 0.
    m_tipSprite->runAction(tf::Sequence::create(tf::FadeIn::create(0.f), tf::DelayTime::create(1.f),
                                                tf::FadeOut::create(0.5f), nullptr));
}

void CGuoShanChe::stopTimers() {
    unscheduleUpdate();
    unschedule(kSwingKey);
    stopActionByTag(kSwingActionTag);
}
