/*
 * Keeps the time left, the top bar and the score label in step for a countdown that correct taps
 * can lengthen. Building a board resets the bar's colour and puts up a hint, which goes after a
 * while or at the first tile touch. Taps pass through the base class first; then the label is
 * redrawn from the inherited time left. init() has to succeed before onBoardBuilt() or showClock()
 * runs, since both use the bar without testing it.
 */
#include "game/themed/RelayMode.h"

#include <cstdio>

#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "game/modes/CClassicNormal.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

constexpr int kBarOrder = 10;
constexpr int kTipOrder = 100;
constexpr int kBonusOrder = 100;
constexpr float kTipShown = 3.f;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_27.png";
    rules.pickImage2 = "bk_t_104.png";
    // The starter sets the speed.
    rules.startSpeed = 0;
    rules.playId = RelayMode::kMode;
    rules.resultMode = RelayMode::kMode;
    rules.recordKey = "relayMode";
    return rules;
}

// A picture that goes away by itself after `seconds`.
void removeAfter(tf::Node* node, float seconds) {
    // The sequence ends by removing the node, so callers need neither a timer nor a kept pointer.
    node->runAction(
        tf::Sequence::create(tf::DelayTime::create(seconds), tf::RemoveSelf::create(), nullptr));
}

}  // namespace

RelayMode::RelayMode() : CStepClockMode(rules()) {}

RelayMode* RelayMode::create() {
    return finishCreate(new RelayMode());
}

std::string RelayMode::clockText(float seconds) {
    char text[32];
    // Rounds to one decimal, so 9.96 seconds reads "10.0-".
    std::snprintf(text, sizeof text, "%.1f-", static_cast<double>(seconds));
    return text;
}

bool RelayMode::init() {
    if (!CStepClockMode::init()) return false;
    tf::Sprite* frame = zok_CreateSprite("ProgressBar2.png");
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    frame->setPosition(win.width * 0.5f, win.height - frame->getContentSize().height * 0.5f);
    addChild(frame, kBarOrder);
    m_timeBar = zokUIProgressBar::create("ProgressBar.png");
    if (!m_timeBar) return false;
    m_timeBar->setProgressColor(CClassicNormal::progressColor(100.f));
    m_timeBar->setPosition(frame->getPosition());
    addChild(m_timeBar, kBarOrder);
    return true;
}

void RelayMode::onBoardBuilt() {
    CStepClockMode::onBoardBuilt();
    m_timeBar->setProgressColor(CClassicNormal::progressColor(100.f));
    m_scoreLabel->setString(clockText(m_timeLeft));

    // The board may be built again while an earlier hint is still up; taking that one off by name
    // keeps it to a single hint.
    if (tf::Node* old = getChildByName(kTipName)) old->removeFromParent();
    tf::Sprite* tip = zok_CreateTipPanel("ts_bg_1.png", "bk_t_1112.png");
    tip->setName(kTipName);
    tip->setPosition(perVec2(0.5f, 0.75f));
    addChild(tip, kTipOrder);
    removeAfter(tip, kTipShown);
}

void RelayMode::onBlockTouch(tf::Node* node) {
    if (tf::Node* tip = getChildByName(kTipName)) tip->removeFromParent();
    CStepClockMode::onBlockTouch(node);
}

void RelayMode::onCorrectTap(CColorRow* tapped, CColorRow* current) {
    CStepClockMode::onCorrectTap(tapped, current);
    // With 50, row numbers 50 and 100 earn a bonus and 51 does not. The first test keeps zero out
    // of the modulo, so setting m_bonusEvery to 0 turns bonuses off.
    if (m_bonusEvery > 0 && m_curRowNumber % m_bonusEvery == 0) addGameTotalTime();
    m_scoreLabel->setString(clockText(m_timeLeft));
}

void RelayMode::addGameTotalTime() {
    // The time is added before the label is made, so a failed label costs only the animation.
    m_timeLeft += kBonusTime;
    zokUILabel* bonus = zokUILabel::create("num_blue.png", 17, 25, '-');
    if (!bonus) return;
    bonus->setString("10-");
    bonus->setPosition(perVec2(0.5f, 0.5f));
    bonus->setScale(1.2f);
    addChild(bonus, kBonusOrder);
    const tf::Node* plate = m_scoreLabel->getParent();
    const tf::Vec2 to = plate ? plate->getPosition() : bonus->getPosition();
    // The move ends and removes the label after 0.6 s, so the 0.8 s scaling is cut short by that.
    bonus->runAction(tf::Spawn::create(
        tf::Sequence::create(tf::MoveTo::create(0.6f, to), tf::RemoveSelf::create(), nullptr),
        tf::ScaleTo::create(0.8f, 0.8f), nullptr));
}

void RelayMode::showClock() {
    // The colour follows the percentage the bar already holds, so that has to be updated first.
    m_timeBar->setProgressColor(CClassicNormal::progressColor(m_timeBar->getPercentage()));
    m_scoreLabel->setString(clockText(m_timeLeft));
}

void RelayMode::onTimeOut() {
    tf::Sprite* timeOut = zok_CreateSprite("bk_t_1121.png");
    timeOut->setName(kTimeOutName);
    timeOut->setPosition(perVec2(0.5f, 0.5f));
    addChild(timeOut, kBonusOrder);
    removeAfter(timeOut, kTipShown);
}
