/*
 * Measures a drag from the point where the finger went down and passes the offset to the mode
 * selection that owns the layer. onTouchBegan stores that point, and by refusing a touch it also
 * keeps the later moves of that touch away. The listener lives from onEnter to onExit.
 */
#include "game/menus/SlideLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "game/menus/CModeSel_New.h"

SlideLayer* SlideLayer::create(CModeSel_New* owner) {
    return tf::createWith(new SlideLayer(owner),
                          [&](SlideLayer* layer) { return owner && layer->init(); });
}

SlideLayer::~SlideLayer() = default;

void SlideLayer::onEnter() {
    tf::Layer::onEnter();
    auto* listener = tf::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](tf::Touch* t, tf::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](tf::Touch* t, tf::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](tf::Touch* t, tf::Event* e) { onTouchMoved(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_listener = listener;
}

void SlideLayer::onExit() {
    if (m_listener) {
        getEventDispatcher()->removeEventListener(m_listener.get());
        m_listener = nullptr;
    }
    tf::Layer::onExit();
}

bool SlideLayer::onTouchBegan(tf::Touch* touch, tf::Event*) {
    // While a slide still runs the touch is left to the tiles, which ignore it too.
    if (m_owner->getIsItemsMoveing()) return false;
    setTouchPos(touch->getLocation());
    m_owner->_onSlideBegan();
    return true;
}

void SlideLayer::onTouchMoved(tf::Touch* touch, tf::Event*) {
    // Counted from the start of the touch, not from the last event: down at x 300 and now at 220
    // gives -80.
    m_owner->slideItems(touch->getLocation() - m_touchPos);
}
