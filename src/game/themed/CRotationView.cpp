/*
 * Turns the board by half a circle again and again. The first tap sets a 4 s timer; _delayRotation
 * then shows the sign, queues one turn on the board's container and sets the timer again for 6 s.
 * Both timers use the same key, so stopTimers breaks the chain with one call.
 */
#include "game/themed/CRotationView.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Random.h"
#include "engine/scene/Sprite.h"
#include "game/host/CPlatformDelegate.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"

namespace {

const char* const kRotationKey = "_delayRotation";
constexpr int kTipOrder = 20;

CThemedMode::Rules rules() {
    CThemedMode::Rules rules;
    rules.pickImage1 = "cai_7.png";
    rules.pickImage2 = "bk_t_84.png";
    rules.pickAtConstruction = true;
    rules.playId = CRotationView::kMode;
    rules.resultMode = CRotationView::kMode;
    rules.recordKey = "zhuanti";
    return rules;
}

}  // namespace

CRotationView::CRotationView() : CThemedMode(rules()) {}

CRotationView* CRotationView::create() {
    return finishCreate(new CRotationView());
}

void CRotationView::initLook() {
    m_tipSprite = zok_CreateSprite("tsn_t_3.png");
    m_tipSprite->setPosition(perVec2(0.5f, 0.75f));
    m_tipSprite->setVisible(false);
    addChild(m_tipSprite, kTipOrder);
}

void CRotationView::onEnter() {
    CThemedMode::onEnter();
    // Set after the base class has entered, so this choice has the last word there.
    CPlatformDelegate::setBannerVisible(false);
}

void CRotationView::onFirstTap() {
    scheduleOnce([this](float dt) { _delayRotation(dt); }, 4.f, kRotationKey);
}

void CRotationView::_delayRotation(float) {
    unschedule(kRotationKey);
    m_tipSprite->setVisible(true);
    // FadeIn restores the opacity lost to the last FadeOut, just as setVisible undoes the last
    // Hide.
    m_tipSprite->runAction(tf::Sequence::create(tf::FadeIn::create(0.f), tf::DelayTime::create(1.f),
                                                tf::FadeOut::create(0.5f), tf::Hide::create(),
                                                nullptr));
    if (m_board) {
        const int r = tf::Random::random(0, 14);
        // The wait runs from 2.1 s (r = 0) to 3.5 s (r = 14). With the 0.3 s turn it ends by 3.8
        // s, well before the next call at 6 s, so turns do not overlap.
        const float wait = static_cast<float>(r + 1) / 10.f + 2.f;
        // The rotation is relative, so every second turn brings the board upright again.
        m_board->getContainer()->runAction(tf::Sequence::create(
            tf::DelayTime::create(wait), tf::RotateBy::create(0.3f, 180.f), nullptr));
    }
    scheduleOnce([this](float dt) { _delayRotation(dt); }, 6.f, kRotationKey);
}

void CRotationView::stopTimers() {
    unschedule(kRotationKey);
}

bool CRotationView::isFirstHit(const CColorRow* tapped, const CColorRow*) const {
    // Only the tapped row's own count matters: 1 passes, 2 is refused.
    return tapped->m_touchCount <= 1;
}
