/*
 * Turns a lifted finger into one action. Without a tip layer it goes straight to the hero's jump;
 * with one, helpTap first checks that the tip accepts a tap, then acts by the tutorial step and
 * jumps as well. The listener is registered in init and taken out in the destructor, because its
 * callbacks hold a bare pointer to this layer.
 */
#include "game/circle/TouchLayer.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "game/circle/CircleLayer.h"
#include "game/circle/Hero.h"
#include "game/circle/TipLayer.h"

TouchLayer* TouchLayer::create(CircleLayer* circleLayer, TipLayer* tipLayer) {
    return tf::createWith(new TouchLayer(), [&](TouchLayer* layer) {
        layer->m_circleLayer = circleLayer;
        layer->m_tipLayer = tipLayer;
        return layer->init();
    });
}

TouchLayer::~TouchLayer() {
    if (m_listener) getEventDispatcher()->removeEventListener(m_listener.get());
}

bool TouchLayer::init() {
    if (!BasicLayer::init()) return false;
    m_listener = tf::EventListenerTouchOneByOne::create();
    m_listener->setSwallowTouches(true);
    m_listener->onTouchBegan = [this](tf::Touch* t, tf::Event* e) { return onTouchBegan(t, e); };
    m_listener->onTouchMoved = [this](tf::Touch* t, tf::Event* e) { onTouchMoved(t, e); };
    m_listener->onTouchEnded = [this](tf::Touch* t, tf::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), this);
    return true;
}

bool TouchLayer::onTouchBegan(tf::Touch*, tf::Event*) {
    // Returning true claims the touch; otherwise its end would not reach onTouchEnded.
    return true;
}

void TouchLayer::onTouchMoved(tf::Touch*, tf::Event*) {}

void TouchLayer::onTouchEnded(tf::Touch*, tf::Event*) {
    if (m_tipLayer) {
        helpTap();
        return;
    }
    m_circleLayer->jumpHero();
}

void TouchLayer::helpTap() {
    if (!m_tipLayer->getCanContinueNextStep() || m_tipLayer->getIsTipMoveing()) return;
    const int step = m_tipLayer->getTipStep();
    if (step == 1) {
        m_tipLayer->nextStep();
    } else if (step == 2) {
        m_tipLayer->createOtherCircle();
        m_tipLayer->hideTip();
    } else if (step >= 3) {
        m_circleLayer->getHero()->resume();
        m_circleLayer->setCanTestHelpColision(true);
        m_tipLayer->hideTip();
    }
    m_circleLayer->jumpHero();
    m_tipLayer->completeGuide();
    // On step 1 nextStep has just raised this flag for step 2, so clearing it here would leave
    // step 2 deaf to taps. On the other steps one tap is accepted, and the next waits until the
    // flag is set again.
    if (step != 1) m_tipLayer->setCanContinueNextStep(false);
}
