/*
 * Shakes the board at intervals after the first tap and, above level 0, makes targets jump after
 * each shake. onGameStart turns m_level into speeds and shake strength, onFirstTap starts the
 * timers, and each _onDiZhenEvent runs into _onDelayRand once the board is back in place.
 * m_subMode names the level for the record key and the opening pictures. stopTimers cancels by the
 * keys used for scheduling, so the two must match.
 */
#include "game/themed/CDiZhenMode.h"

#include <cstdio>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "game/themed/CHazardEffects.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"

namespace {

const char* const kQuakeKey = "_onDiZhenEvent";
const char* const kLightningKey = "_ShowShanDian";
const char* const kLevelNames[] = {"qingzhen", "qiangzhen", "mori"};
const char* const kLevelPickImages[] = {"moshi_dj_11.png", "moshi_dj_21.png", "moshi_dj_31.png"};
constexpr int kLevels = 3;
constexpr int kOverlayOrder = 10;
// The rows whose targets may jump: the fourth to sixth from the bottom.
constexpr int kFirstJumpRow = 3;
constexpr int kMaxRedraws = 19;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.startSpeed = 450;
    rules.speedStep = 10.f;
    rules.speedCap = 2000.f;
    rules.noteOnEveryHit = true;
    rules.playId = CDiZhenMode::kMode;
    rules.resultMode = CDiZhenMode::kMode;
    return rules;
}

}  // namespace

CDiZhenMode::CDiZhenMode() : CThemedMode(rules()) {}

CDiZhenMode* CDiZhenMode::create() {
    return finishCreate(new CDiZhenMode());
}

std::string CDiZhenMode::levelName(int level) {
    return level >= 0 && level < kLevels ? kLevelNames[level] : "";
}

// Each level keeps its own record: sub-mode "mori" gives "DiZhen_mori".
std::string CDiZhenMode::recordKey() const {
    char key[64];
    std::snprintf(key, sizeof key, "DiZhen_%s", m_subMode.c_str());
    return key;
}

void CDiZhenMode::initLook() {
    m_darkOverlay = CHazardEffects::createDarkOverlay();
    addChild(m_darkOverlay, kOverlayOrder);
}

// A sub-mode that matches no level name shows no picture.
void CDiZhenMode::showModeRandomPick() {
    for (int level = 0; level < kLevels; ++level) {
        if (m_subMode == kLevelNames[level]) {
            showRandomPick("cai_9.png", "bk_t_86.png", kLevelPickImages[level]);
            return;
        }
    }
}

void CDiZhenMode::onGameStart() {
    // The end of the world is slower, so that the player can still read the board.
    const bool doom = m_level == 2;
    // These replace the speed values from rules() at every start, and are set before the base call
    // so that they are in place when it runs.
    m_rules.startSpeed = doom ? 320 : 450;
    m_rules.speedStep = doom ? 5.f : 7.f;
    m_rules.speedCap = doom ? 500.f : 700.f;
    CThemedMode::onGameStart();
    // Ends lightning left over from an earlier round and clears any darkness it left on the
    // overlay.
    m_darkOverlay->stopAllActions();
    m_darkOverlay->setOpacity(0);
    m_quakeAmplitude = m_level == 0 ? 150 : 300;
    m_quakeStepTime = 0.08f;
}

void CDiZhenMode::onFirstTap() {
    if (m_level == 2) {
        scheduleOnce([this](float dt) { _ShowShanDian(dt); }, 4.f, kLightningKey);
    }
    schedule([this](float dt) { _onDiZhenEvent(dt); }, kQuakeInterval, kQuakeKey);
}

void CDiZhenMode::_onDiZhenEvent(float) {
    if (!m_board) return;
    const tf::Vec2 up{0.f, static_cast<float>(m_quakeAmplitude)};
    const tf::Vec2 down{0.f, -static_cast<float>(m_quakeAmplitude)};
    const float step = m_quakeStepTime;
    // Two equal swings up and down, so the moves cancel out and the board ends where it began. At
    // 0.08 s a move, the shake takes 0.32 s before any target jumps.
    m_board->runAction(tf::Sequence::create(
        tf::MoveBy::create(step, up), tf::MoveBy::create(step, down), tf::MoveBy::create(step, up),
        tf::MoveBy::create(step, down), tf::CallFunc::create([this] {
            if (m_level > 0) _onDelayRand();
        }),
        nullptr));
}

void CDiZhenMode::_onDelayRand() {
    // The game may have ended during the shake, so this is checked again here.
    if (m_level <= 0 || !m_board || m_isGameOver) return;
    const int rows = m_level == 1 ? 1 : tf::Random::random(1, 4);
    int handled = 0;
    int redraws = 0;
    int previous = -1;
    // With two rows wanted, draws of 4, 4, 5 handle 4, count one redraw, then handle 5. The redraw
    // limit bounds the loop if the same row keeps coming up.
    while (handled < rows && redraws <= kMaxRedraws) {
        const int c = kFirstJumpRow + tf::Random::random(0, 2);
        // Never the same row twice in a row: that would look like one jump.
        if (c == previous) {
            ++redraws;
            continue;
        }
        CColorRow* row = m_board->getTargetAtIndex(c);
        // A missing or touched row still counts as handled, so fewer targets may jump than were
        // asked for.
        if (row && !row->m_isTouched) m_board->doRandTarget(c);
        ++handled;
        previous = c;
    }
}

void CDiZhenMode::_ShowShanDian(float) {
    m_darkOverlay->runAction(CHazardEffects::lightningCycle());
}

void CDiZhenMode::stopTimers() {
    unschedule(kLightningKey);
    unschedule(kQuakeKey);
}
