/*
 * Runs a modal layer as large as the window, with its panel animated separately from the dimming.
 * show() refreshes the layer, starts the opening action on the panel and adds the dialog to a
 * parent; onEnter() then registers the touch listener that onExit() takes away. hide() runs the
 * closing action and leads to onHideActionEnd(), which removes the dialog from its parent.
 */
#include "game/ui/zokUIDialog.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "game/ui/Tools.h"

using namespace tf;

zokUIDialog* zokUIDialog::create() {
    return tf::createWith(new zokUIDialog(), [](zokUIDialog* dialog) { return dialog->init(); });
}

zokUIDialog::~zokUIDialog() = default;

bool zokUIDialog::init() {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(m_colour, win.width, win.height);
}

bool zokUIDialog::initWithBackground(const std::string& image, const Color4B& colour) {
    const Size win = Director::getInstance()->getWinSize();
    if (!initWithColor(colour, win.width, win.height)) return false;
    // Allows a second call: the earlier panel leaves the layer before the new one takes its place.
    if (m_background) m_background->removeFromParent();
    m_background = image.empty() ? nullptr : zok_CreateScale9Sprite(image);
    // An empty panel stands in for a picture that is not named or does not load, so sizing,
    // placing and animating still have a node to work on.
    if (!m_background) m_background = Scale9Sprite::create();
    zok_ToNodeCenter(m_background, nullptr);
    addChild(m_background);
    return true;
}

void zokUIDialog::setBackgroundSize(float width, float height) {
    if (m_background) m_background->setPreferredSize(Size(width, height));
}

void zokUIDialog::setPosition(const Vec2& position) {
    if (m_background) {
        // Moving the panel alone leaves the dimmed layer covering the window.
        m_background->setPosition(position);
    } else {
        LayerColor::setPosition(position);
    }
}

const Vec2& zokUIDialog::getPosition() const {
    return m_background ? m_background->getPosition() : LayerColor::getPosition();
}

void zokUIDialog::show(Node* parent) {
    // Leaving the old parent below may drop the last reference; this one keeps the dialog alive
    // until it has been added again.
    RefPtr<zokUIDialog> keep(this);
    const Size win = Director::getInstance()->getWinSize();
    initWithColor(m_colour, win.width, win.height);
    if (getParent()) removeFromParentAndCleanup(false);
    if (!parent) parent = Director::getInstance()->getRunningScene();
    m_parent = parent;

    FiniteTimeAction* action = nullptr;
    if (m_showAction) {
        // A clone is run so that the stored action stays unused and can serve the next show.
        action = m_showAction->clone();
    } else if (m_useDefaultAnimations && m_background) {
        // With the default scale 1 and bounce 0.05 the panel starts at 0.95, grows to 1.05 in 0.15
        // seconds and settles at 1 in another 0.1.
        action = Sequence::create(ScaleTo::create(0.15f, m_showScale + m_bounce),
                                  ScaleTo::create(0.1f, m_showScale), nullptr);
    }
    if (action && m_background) {
        m_background->setScale(m_showScale - 0.05f);
        m_background->runAction(action);
    }
    // With neither a parent nor a running scene the dialog is not shown.
    if (parent) parent->addChild(this, m_showZOrder);
}

void zokUIDialog::hide() {
    // With default animations off, or without a panel, the dialog goes at once and a stored hide
    // action is not used.
    if (!m_useDefaultAnimations || !m_background) {
        onHideActionEnd();
        return;
    }
    // Stops an opening still under way, and also an earlier hide, so that its removal step does
    // not run as well.
    m_background->stopAllActions();
    CallFunc* done = CallFunc::create([this] { onHideActionEnd(); });
    if (m_hideAction) {
        m_background->runAction(Sequence::create(m_hideAction->clone(), done, nullptr));
    } else {
        m_background->runAction(done);
    }
}

void zokUIDialog::onHideActionEnd() {
    // The parent may hold the last reference, so the dialog is kept alive until the removal has
    // finished.
    RefPtr<zokUIDialog> keep(this);
    if (getParent()) removeFromParentAndCleanup(m_removeWithCleanup);
}

bool zokUIDialog::onTouchBegan(Touch*, Event*) {
    // A hidden dialog does not claim the touch, which leaves it to the listeners below.
    return isVisible();
}

void zokUIDialog::onTouchEnded(Touch*, Event*) {
    // The touch position is not tested, so a touch that ends on the panel closes the dialog too.
    if (m_closeOnTouch) hide();
}

void zokUIDialog::onEnter() {
    LayerColor::onEnter();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambdas call the virtual methods, so overrides in derived dialogs are reached. They hold
    // a plain this, which is why onExit() has to remove the listener.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;
}

void zokUIDialog::onExit() {
    if (m_touchListener) {
        getEventDispatcher()->removeEventListener(m_touchListener.get());
        m_touchListener = nullptr;
    }
    LayerColor::onExit();
}
