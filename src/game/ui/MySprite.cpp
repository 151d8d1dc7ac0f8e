/*
 * Makes a picture act as a button by tying a touch listener to the sprite. A touch that begins
 * inside the response area gives the pressed look, and its end restores the look and runs the
 * callback through activate, unless the callback already ran on the press. The m_enabled flag
 * gates both the start of a touch and the callback, and setVisible overwrites it.
 */
#include "game/ui/MySprite.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/ui/Tools.h"

using namespace tf;

MySprite* MySprite::create(const std::string& name, Callback callback) {
    if (name.size() < 2) return nullptr;
    auto* sprite = new MySprite();
    bool ok = false;
    if (name[0] == '#') {
        ok = sprite->initWithSpriteFrameName(name.substr(1));
    } else if (FileUtils::getInstance()->isFileExist(name)) {
        ok = sprite->initWithFile(name);
    }
    if (!ok) {
        // The sprite is not in the autorelease pool yet, so the reference from new is given back
        // by hand.
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    sprite->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    sprite->m_callback = std::move(callback);
    sprite->m_enabled = true;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [sprite](Touch* touch, Event*) { return sprite->onTouchBegan(touch); };
    listener->onTouchEnded = [sprite](Touch* touch, Event*) { sprite->onTouchEnded(touch); };
    sprite->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sprite);
    // Kept so that setSwallTouchs can change the listener after creation.
    sprite->m_touchListener = listener;
    return sprite;
}

void MySprite::activate() {
    if (m_enabled && m_callback) {
        // The callback may remove the button from its parent; this reference keeps it alive until
        // the callback returns.
        RefPtr<MySprite> keep(this);
        m_callback(this);
    }
}

void MySprite::setVisible(bool visible) {
    Sprite::setVisible(visible);
    // This replaces whatever setEnabled set before: a disabled button that is shown again takes
    // touches.
    m_enabled = visible;
}

void MySprite::setSwallTouchs(bool swallow) {
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

void MySprite::setEnableChangeScale(bool enable, float pressedScale) {
    m_changeScale = enable;
    m_pressedScale = pressedScale;
}

void MySprite::setScale(float scale) {
    Sprite::setScale(scale);
    m_baseScale = scale;
}

Rect MySprite::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    // In the parent's coordinates and without the scale, unlike getResponseRect, which is in the
    // sprite's own space.
    return Rect(getPosition() - Vec2(anchor.x * size.width, anchor.y * size.height), size);
}

bool MySprite::isVisibleInScene() const {
    // The leading :: reaches the free function, which the member of the same name hides here.
    return ::isVisibleInScene(this);
}

Rect MySprite::getResponseRect() const {
    const Size& size = getContentSize();
    const float w = size.width, h = size.height, r = m_responseScale;
    // With a width of 100 and a response scale of 1.5, x runs from -25 to 125, so touches a little
    // outside the picture count too.
    return Rect((w - w * r) / 2.f, (h - h * r) / 2.f, w * r, h * r);
}

bool MySprite::onTouchBegan(Touch* touch) {
    if (!m_enabled || !isVisibleInScene()) return false;
    if (!getResponseRect().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
    if (m_changeColor) setColor(Color3B::GRAY);
    if (m_changeScale) changeScale(m_pressedScale);
    if (m_activateOnBegin) activate();
    return true;
}

void MySprite::onTouchEnded(Touch* touch) {
    setColor(Color3B::WHITE);
    // The resting scale comes back before the callback runs, and also when the finger lifts
    // outside the button.
    changeScale(m_baseScale);
    if (getResponseRect().containsPoint(convertToNodeSpace(touch->getLocation())) &&
        !m_activateOnBegin && isVisibleInScene()) {
        activate();
    }
}
