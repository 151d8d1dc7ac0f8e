/*
 * Puts up an invisible layer that swallows touches and counts down while it is on a scene. init
 * registers the touch listener, onEnter starts a repeating tick, and _onTick wears down the time
 * left, then stops itself and runs the timeout callback. onExit stops the tick but keeps the time
 * left, so entering again goes on from there. removeListener ends only the blocking; the countdown
 * continues.
 */
#include "game/host/FullTouchDialog.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/LayerColor.h"

namespace {

constexpr float kTickInterval = 0.1f;
// Five seconds take about 50 ticks of 0.1 s, so this limit lies far beyond the timeout.
constexpr unsigned kMaxTicks = 1000;
const char* const kTickKey = "FullTouchDialog.tick";

}  // namespace

FullTouchDialog* FullTouchDialog::create() {
    return tf::createWith(new FullTouchDialog(),
                          [](FullTouchDialog* dialog) { return dialog->init(); });
}

bool FullTouchDialog::init() {
    if (!Layer::init()) return false;
    addChild(tf::LayerColor::create(tf::Color4B{0, 0, 0, 0}), 0, "bg");
    m_touchListener = tf::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [](tf::Touch*, tf::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    return true;
}

void FullTouchDialog::onEnter() {
    Layer::onEnter();
    schedule([this](float dt) { _onTick(dt); }, kTickInterval, kMaxTicks, 0.f, kTickKey);
}

void FullTouchDialog::onExit() {
    unschedule(kTickKey);
    Layer::onExit();
}

void FullTouchDialog::setTimeoutCallback(std::function<void(FullTouchDialog*)> callback) {
    m_timeoutCallback = std::move(callback);
}

void FullTouchDialog::removeListener() {
    if (!m_touchListener) return;
    getEventDispatcher()->removeEventListener(m_touchListener);
    m_touchListener = nullptr;
}

void FullTouchDialog::_onTick(float dt) {
    // The tick that uses up the time only returns; the callback runs on the tick after it.
    if (m_timeLeft > 0.f) {
        m_timeLeft -= dt;
        return;
    }
    unschedule(kTickKey);
    if (!m_timeoutCallback) return;
    // The callback usually takes this dialog off the scene; keep it alive until it returns.
    tf::RefPtr<FullTouchDialog> keepAlive(this);
    // A copy, so that the callback may set another timeout callback while it runs.
    std::function<void(FullTouchDialog*)> callback = m_timeoutCallback;
    callback(this);
}
