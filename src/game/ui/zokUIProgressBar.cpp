/*
 * Shows a percentage with two stacked progress timers: a background that stays at 100 and a fill
 * above it that carries the value. The fill timer is the only store of the percentage, so
 * setProgress hands the old value to each new timer. Type and direction are kept in the bar itself
 * and applied again whenever a picture is replaced. Animations run on the fill timer, while their
 * callback gets the bar as its node.
 */
#include "game/ui/zokUIProgressBar.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/RefPtr.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"

using namespace tf;

namespace {
// A timer of the picture, or null when the picture is not there.
ProgressTimer* timerOf(const std::string& image) {
    if (image.empty()) return nullptr;
    if (!SpriteFrameCache::getInstance()->findSpriteFrame(image) &&
        !FileUtils::getInstance()->isFileExist(image)) {
        return nullptr;
    }
    return ProgressTimer::create(zok_CreateSprite(image, false));
}
}  // namespace

zokUIProgressBar* zokUIProgressBar::create(const std::string& progressImage,
                                           const std::string& backgroundImage) {
    auto* bar =
        tf::createWith(new zokUIProgressBar(), [](zokUIProgressBar* b) { return b->init(); });
    if (!bar) return nullptr;
    bar->setProgressBg(backgroundImage);
    bar->setProgress(progressImage);
    bar->setProgressType(ProgressTimer::Type::BAR);
    return bar;
}

void zokUIProgressBar::setProgressBg(const std::string& image) {
    if (m_background) {
        m_background->removeFromParent();
        m_background = nullptr;
    }
    m_background = timerOf(image);
    // With no usable picture the bar has no background and its content size stays as it was, since
    // only a background sets it.
    if (!m_background) return;
    m_background->setType(m_type);
    applyDirection(m_background);
    addChild(m_background, 0);
    setContentSize(m_background->getContentSize());
    m_background->setPercentage(100.f);
}

void zokUIProgressBar::setProgress(const std::string& image) {
    float percentage = 0.f;
    if (m_progress) {
        // Read before the old timer is removed, as removal may free it.
        percentage = m_progress->getPercentage();
        m_progress->removeFromParent();
    }
    m_progress = timerOf(image);
    // A timer without a picture stands in, so there is still an object to hold the percentage.
    if (!m_progress) m_progress = ProgressTimer::create(nullptr);
    m_progress->setType(m_type);
    m_progress->setPercentage(percentage);
    addChild(m_progress, 1);
    setDirection(m_direction);
}

void zokUIProgressBar::setProgressType(ProgressTimer::Type type) {
    m_type = type;
    if (m_progress) m_progress->setType(type);
    if (m_background) m_background->setType(type);
}

// The midpoint is the edge that stays fixed and the change rate picks the axis that grows. For
// kFromRight, x = 1 pins the right edge and the fill spreads leftwards. An unknown direction is
// treated as kFromLeft.
void zokUIProgressBar::applyDirection(ProgressTimer* timer) const {
    switch (m_direction) {
        case kFromRight:
            timer->setMidpoint(Vec2(1.f, 0.f));
            timer->setBarChangeRate(Vec2(1.f, 0.f));
            break;
        case kFromTop:
            timer->setMidpoint(Vec2(0.f, 1.f));
            timer->setBarChangeRate(Vec2(0.f, 1.f));
            break;
        case kFromBottom:
            timer->setMidpoint(Vec2(0.f, 0.f));
            timer->setBarChangeRate(Vec2(0.f, 1.f));
            break;
        default:
            timer->setMidpoint(Vec2(0.f, 0.f));
            timer->setBarChangeRate(Vec2(1.f, 0.f));
            break;
    }
}

void zokUIProgressBar::setDirection(int direction) {
    m_direction = direction;
    if (m_progress) applyDirection(m_progress);
    if (m_background) applyDirection(m_background);
    setPercentage(getPercentage());
}

void zokUIProgressBar::setPercentage(float percentage) {
    if (m_progress) m_progress->setPercentage(percentage);
}

float zokUIProgressBar::getPercentage() const {
    return m_progress ? m_progress->getPercentage() : 0.f;
}

void zokUIProgressBar::stopAnimations() {
    // This also ends actions run on the bar node itself, such as a movement, and not just the
    // fill.
    stopAllActions();
    if (m_progress) m_progress->stopAllActions();
    if (m_background) m_background->stopAllActions();
}

// The start value is read before the running animation is stopped. A fill interrupted at 40 and
// sent to 80 therefore continues from 40.
void zokUIProgressBar::animToVal(float duration, float to, CallFunc* callback) {
    animFromValToVal(duration, getPercentage(), to, callback);
}

void zokUIProgressBar::animFromValToVal(float duration, float from, float to, CallFunc* callback) {
    // Stopping the earlier sequence also drops its final step, so the callback of an interrupted
    // animation does not run.
    stopAnimations();
    if (!m_progress) return;
    FiniteTimeAction* fill = ProgressFromTo::create(duration, from, to);
    if (!callback) {
        m_progress->runAction(fill);
        return;
    }
    RefPtr<CallFunc> held(callback);
    // The fill has to run on the timer, so the callback is wrapped to receive the bar instead. The
    // captured reference keeps it alive until the action is gone.
    CallFunc* done = CallFunc::create([this, held] { held->executeWith(this); });
    m_progress->runAction(Sequence::create(fill, done, nullptr));
}

// Moves the pictures and leaves the bar node's own anchor alone. It reaches the present timers
// only, so call it after the pictures are set.
void zokUIProgressBar::setAnchorPoint(const Vec2& anchor) {
    if (m_progress) m_progress->setAnchorPoint(anchor);
    if (m_background) m_background->setAnchorPoint(anchor);
}

// Tints the present fill timer; the background keeps its colour.
void zokUIProgressBar::setProgressColor(const Color3B& color) {
    if (m_progress) m_progress->setColor(color);
}
