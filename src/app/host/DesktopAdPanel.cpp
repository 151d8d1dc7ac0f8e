/*
 * Covers the visible area with a dark panel that plays the part of a full-screen ad. init() builds
 * it, onEnter() starts its timer, and a tap or the timer leads to close(), which removes the panel
 * and reports the end to CPlatformDelegate.
 */
#include "app/host/DesktopAdPanel.h"

#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "game/host/CPlatformDelegate.h"

namespace tf::app {

DesktopAdPanel* DesktopAdPanel::create() {
    return tf::createWith(new DesktopAdPanel(),
                          [](DesktopAdPanel* panel) { return panel->init(); });
}

bool DesktopAdPanel::init() {
    const Size size = Director::getInstance()->getVisibleSize();
    if (!initWithColor(Color4B{24, 24, 32, 240}, size.width, size.height)) return false;
    Label* title = Label::createWithSystemFont("Full-screen ad", "Arial", 36.f);
    title->setPosition(size.width / 2, size.height / 2 + 30.f);
    addChild(title);
    Label* hint = Label::createWithSystemFont("tap to close", "Arial", 22.f);
    hint->setPosition(size.width / 2, size.height / 2 - 30.f);
    hint->setOpacity(180);
    addChild(hint);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, which is needed for onTouchEnded to follow.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { close(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void DesktopAdPanel::onEnter() {
    LayerColor::onEnter();
    // close() cancels the timer by this same key, so the two strings must match.
    scheduleOnce([this](float) { close(); }, kShowSeconds, "DesktopAdPanel.close");
}

void DesktopAdPanel::close() {
    // Tap and timer can both get here; the flag keeps the report to one.
    if (m_closed) return;
    m_closed = true;
    // Removal may drop the last reference, so this one holds the panel until the function returns.
    RefPtr<DesktopAdPanel> keepAlive(this);
    unschedule("DesktopAdPanel.close");
    removeFromParent();
    CPlatformDelegate::onInterstitialClosed();
}

}  // namespace tf::app
