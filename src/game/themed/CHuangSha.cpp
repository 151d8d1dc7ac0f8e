/*
 * Sends a sand curtain over the board through a chain of delays. The first tap starts a 1 s timer,
 * the timer starts a tagged 1.5 s action on the scene, and that action adds a sprite which then
 * repeats its sweep by itself. The curtain thus arrives about 2.5 s after the first tap.
 */
#include "game/themed/CHuangSha.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"

namespace {

const char* const kDelayKey = "_delayHuangSha";

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_14.png";
    rules.pickImage2 = "bk_t_91.png";
    rules.startSpeed = 550;
    rules.speedStep = 5.f;
    rules.speedCap = 1000.f;
    rules.playId = CHuangSha::kMode;
    rules.resultMode = CHuangSha::kMode;
    rules.recordKey = "shachenbao";
    return rules;
}

}  // namespace

CHuangSha::CHuangSha() : CThemedMode(rules()) {}

CHuangSha* CHuangSha::create() {
    return finishCreate(new CHuangSha());
}

void CHuangSha::onFirstTap() {
    scheduleOnce([this](float dt) { _delayHuangSha(dt); }, 1.f, kDelayKey);
}

void CHuangSha::_delayHuangSha(float) {
    unschedule(kDelayKey);
    // Cancelling an action already waiting under this tag keeps two curtains from being on their
    // way at once.
    stopActionByTag(kCurtainActionTag);
    tf::Action* coming = runAction(tf::Sequence::create(
        tf::DelayTime::create(1.5f), tf::CallFunc::create([this] { addCurtain(); }), nullptr));
    coming->setTag(kCurtainActionTag);
}

void CHuangSha::addCurtain() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    tf::Sprite* curtain = zok_CreateSprite("huangsha.png");
    // Just above the window; it sweeps down over the board, back up, and rests.
    const tf::Vec2 above{win.width * 0.5f, win.height + curtain->getContentSize().height * 0.5f};
    curtain->setPosition(above);
    // Place puts the curtain back at its exact start each round, so small errors in the two
    // relative moves cannot add up. In a window 800 high, a curtain 200 high starts at y = 900,
    // sinks to 100 and returns; one round lasts 8 s.
    curtain->runAction(tf::RepeatForever::create(tf::Sequence::create(
        tf::Place::create(above), tf::MoveBy::create(2.5f, {0.f, -win.height}),
        tf::MoveBy::create(2.5f, {0.f, win.height}), tf::DelayTime::create(3.f), nullptr)));
    m_boardLayer->addChild(curtain);
}

void CHuangSha::stopTimers() {
    unschedule(kDelayKey);
}
