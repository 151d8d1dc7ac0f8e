/*
 * Moves two sprites by the same step in update() and places the one that has left the window
 * behind the other. initWithImages() makes the sprites and initShow() lays them out; nothing
 * scrolls until start() schedules update(), and stop() ends that with the positions kept. The
 * speed-up is separate from the scrolling: it sets the scheduler's time scale, which the whole
 * game shares, and a one-shot timer or onExit() sets it back to 1.
 */
#include "game/scenery/CBackgroundControl.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"

namespace {

const char* const kRestoreKey = "_restoreTime";

void setTimeScale(float scale) {
    tf::Director::getInstance()->getScheduler()->setTimeScale(scale);
}

// Whether a picture whose centre is at `at` has left the window past the edge at 0.
bool hasLeft(float at, float halfSize, bool inclusive) {
    // A picture 1000 wide is out once its centre is below -500; `inclusive` counts exactly -500 as
    // out too.
    return inclusive ? at <= -halfSize : at < -halfSize;
}

}  // namespace

CBackgroundControl* CBackgroundControl::create(const std::string& image1, const std::string& image2,
                                               int direction) {
    return tf::createWith(new CBackgroundControl(), [&](CBackgroundControl* strip) {
        return strip->initWithImages(image1, image2, direction);
    });
}

CBackgroundControl::~CBackgroundControl() {
    unscheduleAllCallbacks();
    stopAllActions();
}

bool CBackgroundControl::initWithImages(const std::string& image1, const std::string& image2,
                                        int direction) {
    if (!tf::Node::init()) return false;
    m_direction = direction;
    m_first = zok_CreateSprite(image1);
    m_second = zok_CreateSprite(image2);
    addChild(m_first);
    addChild(m_second);
    initShow();
    return true;
}

void CBackgroundControl::initShow() {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    // Any other value is settled here and stored, so later layouts keep the same direction; a
    // square window gives kDown.
    if (m_direction != kLeft && m_direction != kDown)
        m_direction = win.width > win.height ? kLeft : kDown;
    const tf::Size first = m_first->getContentSize();
    const tf::Size second = m_second->getContentSize();
    if (m_direction == kLeft) {
        m_first->setPosition(first.width * 0.5f, win.height * 0.5f);
        // Pictures 800 and 600 wide get their centres at 400 and 1100: they meet at 800 and the
        // strip is 1400 wide.
        m_second->setPosition(first.width + second.width * 0.5f, win.height * 0.5f);
        setContentSize({first.width + second.width, first.height});
    } else {
        m_first->setPosition(win.width * 0.5f, first.height * 0.5f);
        m_second->setPosition(win.width * 0.5f, first.height + second.height * 0.5f);
        setContentSize({first.width, first.height + second.height});
    }
}

void CBackgroundControl::start() {
    m_first->resume();
    scheduleUpdate();
}

void CBackgroundControl::stop() {
    m_first->pause();
    unscheduleUpdate();
}

void CBackgroundControl::setFlipedX(bool flipped) {
    m_first->setFlippedX(flipped);
    m_second->setFlippedX(flipped);
}

void CBackgroundControl::setImage(const std::string& image1, const std::string& image2) {
    m_first->setSpriteFrame(zok_GetSpriteFrame(image1));
    m_second->setSpriteFrame(zok_GetSpriteFrame(image2));
    // The new frames may differ in size, so the layout is done again, which also puts the strip
    // back at its starting position.
    initShow();
}

void CBackgroundControl::update(float dt) {
    // At the default speed of 500, a frame of 0.02 s moves both pictures by 10.
    const float step = static_cast<float>(m_moveSpeed) * dt;
    const tf::Size first = m_first->getContentSize();
    const tf::Size second = m_second->getContentSize();
    if (m_direction == kLeft) {
        m_first->setPositionX(m_first->getPositionX() - step);
        m_second->setPositionX(m_second->getPositionX() - step);
        // Both have moved before either is tested. With two pictures 1000 wide, the first at -505
        // finds the second at 495 and goes to 1495: measured from the other picture, the overshoot
        // of 5 opens no gap.
        if (hasLeft(m_first->getPositionX(), first.width * 0.5f, false))
            m_first->setPositionX(m_second->getPositionX() + second.width);
        if (hasLeft(m_second->getPositionX(), second.width * 0.5f, false))
            m_second->setPositionX(m_first->getPositionX() + first.width);
        return;
    }
    m_first->setPositionY(m_first->getPositionY() - step);
    m_second->setPositionY(m_second->getPositionY() - step);
    if (hasLeft(m_first->getPositionY(), first.height * 0.5f, true))
        m_first->setPositionY(m_second->getPositionY() + second.height);
    if (hasLeft(m_second->getPositionY(), second.height * 0.5f, true))
        m_second->setPositionY(m_first->getPositionY() + first.height);
}

void CBackgroundControl::speedUpByTime(float duration, float factor) {
    setTimeScale(factor);
    // Timers run on scaled time: duration × factor of it is `duration` of real time.
    scheduleOnce([this](float dt) { _restoreTime(dt); }, duration * factor, kRestoreKey);
}

void CBackgroundControl::_restoreTime(float) {
    // The call may replace itself; the strip keeps it alive while it runs.
    tf::RefPtr<tf::CallFunc> call = m_speedUpEndCall;
    // Runs before the time scale returns to 1, so the call still happens at the raised speed.
    if (call) call->execute();
    setTimeScale(1.f);
}

void CBackgroundControl::onExit() {
    // The pending timer is dropped, so a speed-up cut short by leaving does not run its end call.
    unschedule(kRestoreKey);
    setTimeScale(1.f);
    tf::Node::onExit();
}
