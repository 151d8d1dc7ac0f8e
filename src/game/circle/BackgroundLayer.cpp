/*
 * Builds a window-sized layer that starts fully transparent and gains its colour, picture and
 * touch blocking on request. The picture is made on the first setBgSprite call and only given a
 * new frame later, then placed and scaled again. Touch blocking lasts from addSwallowTouches until
 * removeSwallowTouches or the destructor, since the listener's callback holds a plain pointer to
 * the layer.
 */
#include "game/circle/BackgroundLayer.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/ui/Tools.h"

BackgroundLayer* BackgroundLayer::create() {
    return tf::createWith(new BackgroundLayer(), [](BackgroundLayer* layer) {
        const tf::Size win = tf::Director::getInstance()->getWinSize();
        return layer->initWithColor({0, 0, 0, 0}, win.width, win.height);
    });
}

BackgroundLayer::~BackgroundLayer() {
    removeSwallowTouches();
}

void BackgroundLayer::setColor4B(const tf::Color4B& color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void BackgroundLayer::setBgSprite(const std::string& name) {
    const tf::Size win = tf::Director::getInstance()->getWinSize();
    if (!m_bgSprite) {
        m_bgSprite = zok_CreateSprite(name);
        m_bgSprite->setAnchorPoint({1.f, 1.f});
        addChild(m_bgSprite, -100);
    } else {
        m_bgSprite->setSpriteFrame(zok_GetSpriteFrame(name));
    }
    // The picture is pinned to the top-right corner of the screen, whatever this layer's place.
    m_bgSprite->setPosition(tf::Vec2{win.width, win.height} - getPosition());
    const tf::Size size = m_bgSprite->getContentSize();
    // The larger ratio covers both sides: a 640 by 640 picture in a 320 by 480 window takes 0.75,
    // not 0.5. An empty picture is left unscaled to avoid dividing by zero.
    if (size.width > 0.f && size.height > 0.f)
        m_bgSprite->setScale(std::max(win.width / size.width, win.height / size.height));
}

void BackgroundLayer::addSwallowTouches() {
    if (m_swallow) return;
    m_swallow = tf::EventListenerTouchOneByOne::create();
    m_swallow->setSwallowTouches(true);
    // A touch is claimed only while the layer can be seen, so hiding it lets touches through
    // without removing the listener.
    m_swallow->onTouchBegan = [this](tf::Touch*, tf::Event*) { return isVisibleInScene(this); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_swallow.get(), this);
}

void BackgroundLayer::removeSwallowTouches() {
    if (!m_swallow) return;
    getEventDispatcher()->removeEventListener(m_swallow.get());
    m_swallow = nullptr;
}
