/*
 * Turns touches on a sprite into press feedback, a click sound and callbacks. onEnter registers a
 * listener built by makeListener for the current touch mode, and onExit removes it. Single and
 * multi-touch handlers convert the touch to the sprite's own space and meet in _onTouchBegin,
 * _onTouchMove and _onTouchEnd. These share m_pressedInside and m_moved, which decide at the end
 * whether the touch was a click. The factories differ in what the sprite shows and in whether it
 * answers a press by scaling or by changing its picture.
 */
#include "game/ui/zokUISpriteEx.h"

#include "engine/actions/ScaleTo.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "game/ui/Tools.h"

using namespace tf;

std::string zokUISpriteEx::m_touchMusic;

namespace {
// Tag of the feedback scaling, so a new press or release replaces the one still running.
constexpr int kTouchScaleActionTag = 0x7a0c;
constexpr float kTouchScaleDuration = 0.1f;
}  // namespace

zokUISpriteEx::zokUISpriteEx() {
    // A plain pointer: an owner set later through setCallbackOwner must stay alive as long as
    // callbacks can run.
    m_callbackOwner = this;
}

zokUISpriteEx::~zokUISpriteEx() = default;

// The sprite arrives with the one reference from new. On success the autorelease pool takes that
// over, so the caller has to add the sprite to a parent or retain it.
zokUISpriteEx* zokUISpriteEx::finish(zokUISpriteEx* sprite, bool ok) {
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool zokUISpriteEx::initEmpty() {
    return Sprite::init();
}

bool zokUISpriteEx::initWithFrameOf(const std::string& name) {
    if (!initWithSpriteFrame(zok_GetSpriteFrame(name))) return false;
    // The name is what _onTouchEnd uses to bring the normal picture back, and an empty name makes
    // _initWithString size the sprite by its label.
    m_normalImage = name;
    return true;
}

zokUISpriteEx* zokUISpriteEx::create() {
    auto* sprite = new zokUISpriteEx();
    return finish(sprite, sprite->initEmpty());
}

zokUISpriteEx* zokUISpriteEx::create(const std::string& name) {
    auto* sprite = new zokUISpriteEx();
    sprite->m_scaleOnTouch = true;
    return finish(sprite, sprite->initWithFrameOf(name));
}

zokUISpriteEx* zokUISpriteEx::create(const std::string& name, Node* node) {
    zokUISpriteEx* sprite = create(name);
    if (sprite && node) {
        zok_ToNodeCenter(node, sprite);
        sprite->addChild(node);
    }
    return sprite;
}

// This variant leaves m_scaleOnTouch off, so the changed picture is its only feedback.
zokUISpriteEx* zokUISpriteEx::create(const std::string& normal, const std::string& pressed) {
    auto* sprite = new zokUISpriteEx();
    bool ok = sprite->initWithFrameOf(normal);
    sprite->m_downImage = pressed;
    return finish(sprite, ok);
}

zokUISpriteEx* zokUISpriteEx::createWithString(const std::string& text) {
    auto* sprite = new zokUISpriteEx();
    sprite->m_scaleOnTouch = true;
    bool ok = sprite->initEmpty();
    if (ok) sprite->_initWithString(text);
    return finish(sprite, ok);
}

zokUISpriteEx* zokUISpriteEx::createWitNode(Node* node) {
    auto* sprite = new zokUISpriteEx();
    sprite->m_scaleOnTouch = true;
    bool ok = sprite->initEmpty();
    if (ok && node) {
        // There is no picture to give a size, so the node's size is taken over. It also becomes
        // the touch area, and it is set before the node is centred in it.
        sprite->setContentSize(node->getContentSize());
        zok_ToNodeCenter(node, sprite);
        sprite->addChild(node);
    }
    return finish(sprite, ok);
}

zokUISpriteEx* zokUISpriteEx::createWithSpriteFrameName(const std::string& name) {
    auto* sprite = new zokUISpriteEx();
    bool ok = sprite->initWithSpriteFrameName(name);
    sprite->m_normalImage = name;
    return finish(sprite, ok);
}

// A frame brings no name with it. If a pressed image is wanted, call setNormalSpriteFrame as well,
// because the release looks the normal picture up by name.
zokUISpriteEx* zokUISpriteEx::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new zokUISpriteEx();
    return finish(sprite, sprite->initWithSpriteFrame(frame));
}

void zokUISpriteEx::setBeginTouchCallback(CallFuncN* callback) {
    if (m_beginTouchCallback.get() != callback) m_beginTouchCallback = callback;
}

void zokUISpriteEx::setEndTouchCallback(CallFuncN* callback) {
    if (m_endTouchCallback.get() != callback) m_endTouchCallback = callback;
}

// The press feedback is worked out from m_baseScale, so a scale set here survives a tap.
void zokUISpriteEx::setScale(float scale) {
    Sprite::setScale(scale);
    m_baseScale = scale;
}

void zokUISpriteEx::_initWithString(const std::string& text) {
    if (!m_label) {
        m_label = zok_CreateLabel(text);
        if (!m_label) return;
        addChild(m_label);
    } else {
        m_label->setString(text);
    }
    // Without a named picture the label defines the size, and with it the touch area. The size
    // must be right before the label is centred.
    if (m_normalImage.empty()) setContentSize(m_label->getContentSize());
    zok_ToNodeCenter(m_label, this);
}

// Changes the text only: the label is not centred again and the sprite is not resized. A sprite
// without a label ignores the call; _initWithString creates one.
void zokUISpriteEx::setString(const std::string& text) {
    if (m_label) m_label->setString(text);
}

void zokUISpriteEx::setNormalSpriteFrame(const std::string& name) {
    m_normalImage = name;
    showFrameNamed(name);
}

void zokUISpriteEx::showFrameNamed(const std::string& name) {
    setSpriteFrame(zok_GetSpriteFrame(name));
}

void zokUISpriteEx::setTouchEnable(bool enable) {
    // m_touchEnabled starts as true, so setTouchEnable(true) on a new sprite returns here.
    if (enable == m_touchEnabled) return;
    m_touchEnabled = enable;
    if (m_registeredListener) {
        getEventDispatcher()->removeEventListener(m_registeredListener.get());
        m_registeredListener = nullptr;
    }
    if (enable) regTouchEvent();
}

void zokUISpriteEx::regTouchEvent() {
    EventListener* listener = makeListener();
    if (!listener) return;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Remembered so that setTouchEnable can remove exactly this listener.
    m_registeredListener = listener;
}

// The touch mode and the swallow setting are read here, so changing them does not alter a listener
// that already exists. The lambdas hold a plain pointer to the sprite, which relies on onExit
// removing its listeners.
EventListener* zokUISpriteEx::makeListener() {
    if (m_touchMode == kSingleTouch) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(m_swallowTouches);
        // The result decides whether this touch is claimed; moves and the end are delivered only
        // for a claimed touch.
        listener->onTouchBegan = [this](Touch* t, Event* e) { return TouchBegin(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { TouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { TouchEnded(t, e); };
        return listener;
    }
    if (m_touchMode == kMultiTouch) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        listener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) {
            TouchesBegan(t, e);
        };
        listener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) {
            TouchesMoved(t, e);
        };
        listener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) {
            TouchesEnded(t, e);
        };
        return listener;
    }
    return nullptr;
}

void zokUISpriteEx::setEnableGray(bool grey, bool flag) {
    m_gray = grey;
    m_grayFlag = flag;
    // Switching it off leaves the grey look: the game never asks for colour back.
    if (grey) setGreyscale(true);
}

// Looks one level up only, and a node without a parent counts as not visible.
bool zokUISpriteEx::parentVisible(const Node* node) {
    return node && node->getParent() && node->getParent()->isVisible();
}

// The margin rectangle is really four distances: origin holds left and bottom, size holds right
// and top. Content of 100 x 50 with margin (10, 5, 20, 15) gives the rectangle (-10, -5, 130, 70).
Rect zokUISpriteEx::getTouchRect() const {
    const Size& size = getContentSize();
    return Rect(-m_touchMargin.origin.x, -m_touchMargin.origin.y,
                size.width + m_touchMargin.origin.x + m_touchMargin.size.width,
                size.height + m_touchMargin.origin.y + m_touchMargin.size.height);
}

void zokUISpriteEx::runScaleTo(float scale) {
    stopActionByTag(kTouchScaleActionTag);
    Action* action = ScaleTo::create(kTouchScaleDuration, scale);
    action->setTag(kTouchScaleActionTag);
    runAction(action);
}

void zokUISpriteEx::runCallback(CallFuncN* callback) {
    if (!callback) return;
    // The sprite may be removed by its own callback.
    RefPtr<zokUISpriteEx> keep(this);
    // The callback may replace itself through a setter while it runs, which would otherwise drop
    // its last reference.
    RefPtr<CallFuncN> hold(callback);
    callback->setTarget(m_callbackOwner);
    callback->executeWith(m_callbackOwner);
}

bool zokUISpriteEx::_onTouchBegin(const Vec2& point) {
    if (!isVisible() || !m_enabled) return false;
    // Cleared for each press, or a drag during an earlier touch would still block this click.
    m_moved = false;
    m_pressedImageShown = false;
    m_pressedInside = getTouchRect().containsPoint(point);
    if (!m_pressedInside) return false;
    // The increment is added to the base scale, not to the current one, so quick taps do not build
    // up. A base of 0.5 grows to 0.7.
    if (m_scaleOnTouch) runScaleTo(m_baseScale + m_touchScaleIncrement);
    if (!m_downImage.empty()) {
        m_pressedImageShown = true;
        showFrameNamed(m_downImage);
    }
    // Runs last because it may remove the sprite; no member is used after it.
    runCallback(m_beginTouchCallback.get());
    return true;
}

void zokUISpriteEx::_onTouchMove(const Vec2& point, const Vec2& previousPoint) {
    if (!isVisible() || !m_enabled) return;
    // Compares with the previous point, not with where the press began: a single step of more than
    // 30 by default marks a drag, while many small steps do not. Distances are in the sprite's own
    // space, so at scale 0.5 a step of 20 in the scene counts as 40.
    if (point.distance(previousPoint) > static_cast<float>(m_moveTolerance)) m_moved = true;
    // Once the touch has left the rectangle it stays out, and sliding back in does not restore the
    // click.
    if (m_pressedInside) m_pressedInside = getTouchRect().containsPoint(point);
}

void zokUISpriteEx::_onTouchEnd(const Vec2& point) {
    if (!isVisible() || !m_enabled) return;
    // The feedback is undone before the click test, so a press that turned into a drag also
    // returns to the normal look.
    if (m_scaleOnTouch) runScaleTo(m_baseScale);
    if (!m_normalImage.empty() && m_pressedImageShown) {
        m_pressedImageShown = false;
        showFrameNamed(m_normalImage);
    }
    if (!m_pressedInside || m_moved) return;
    // runCallback drops its own reference when it returns, and m_pressedInside is still written
    // after that.
    RefPtr<zokUISpriteEx> keep(this);
    if (getTouchRect().containsPoint(point)) {
        if (m_playTouchSound) {
            // The sprite's own sound comes before the shared one; if both are empty the click is
            // silent.
            const std::string& sound = m_ownTouchSound.empty() ? m_touchMusic : m_ownTouchSound;
            if (!sound.empty()) zok_PlayEffect(sound, false, false);
        }
        runCallback(m_endTouchCallback.get());
    }
    m_pressedInside = false;
}

bool zokUISpriteEx::TouchBegin(Touch* touch, Event*) {
    if (!m_enabled || !isVisibleInScene(this)) return false;
    return _onTouchBegin(convertToNodeSpace(touch->getLocation()));
}

void zokUISpriteEx::TouchMoved(Touch* touch, Event*) {
    _onTouchMove(convertToNodeSpace(touch->getLocation()),
                 convertToNodeSpace(touch->getPreviousLocation()));
}

void zokUISpriteEx::TouchEnded(Touch* touch, Event*) {
    _onTouchEnd(convertToNodeSpace(touch->getLocation()));
}

void zokUISpriteEx::TouchesBegan(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty() || !parentVisible(this) || !m_enabled) return;
    // The result is dropped, since this kind of listener cannot claim a touch. A miss leaves
    // m_pressedInside false, which stops the click at the end.
    _onTouchBegin(convertToNodeSpace(touches.front()->getLocation()));
}

void zokUISpriteEx::TouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty() || !parentVisible(this) || !m_enabled) return;
    // Both points go through the same conversion, so their distance can be compared with the
    // tolerance.
    _onTouchMove(convertToNodeSpace(touches.front()->getLocation()),
                 convertToNodeSpace(touches.front()->getPreviousLocation()));
}

void zokUISpriteEx::TouchesEnded(const std::vector<Touch*>& touches, Event*) {
    if (touches.empty() || !parentVisible(this) || !m_enabled) return;
    _onTouchEnd(convertToNodeSpace(touches.front()->getLocation()));
}

void zokUISpriteEx::onEnter() {
    Sprite::onEnter();
    // An unknown touch mode yields null, and the sprite then enters the scene without a listener.
    if (EventListener* listener = makeListener()) {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
}

void zokUISpriteEx::onExit() {
    // Removes each listener tied to this sprite, both the one from onEnter and one added by
    // regTouchEvent. The record is cleared too, so setTouchEnable does not try to remove it again.
    getEventDispatcher()->removeEventListenersForTarget(this);
    m_registeredListener = nullptr;
    Sprite::onExit();
}
