/*
 * Turns key and touch events into virtual calls while the scene is on screen. onEnter() makes the
 * listeners anew and onExit() removes them, so a scene that is left and entered again does not
 * answer twice. The key listener is made at each entry; the two touch listeners depend on switches
 * read in onEnter(), so a change made later takes effect at the next entry. The background layer
 * is apart from this: it is a child that stays across visits until removeBgColor().
 */
#include "game/shell/CSceneEx.h"

#include <climits>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/LayerColor.h"

namespace {

// Negative, so the layer lies under children of the default order 0, with -1 left free between
// them.
constexpr int kBgColorZOrder = -2;

}  // namespace

CSceneEx* CSceneEx::create() {
    return tf::createWith(new CSceneEx(), [](CSceneEx* scene) { return scene->init(); });
}

CSceneEx::CSceneEx() {
    if (m_isEnableBgColor) setSceneBgColor(tf::Color4B::WHITE);
}

CSceneEx::~CSceneEx() = default;

void CSceneEx::onEnter() {
    tf::Scene::onEnter();
    m_isActive = true;
    tf::EventDispatcher* dispatcher = getEventDispatcher();

    m_keyListener = tf::EventListenerKeyboard::create();
    m_keyListener->onKeyPressed = [this](tf::EventKeyboard::KeyCode code, tf::Event* event) {
        onKeyPressed(code, event);
    };
    m_keyListener->onKeyReleased = [this](tf::EventKeyboard::KeyCode code, tf::Event* event) {
        onKeyReleased(code, event);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(m_keyListener, this);

    if (m_enableTouch) {
        m_touchListener = tf::EventListenerTouchOneByOne::create();
        m_touchListener->setSwallowTouches(true);
        m_touchListener->onTouchBegan = [this](tf::Touch* touch, tf::Event* event) {
            return TouchBegin(touch, event);
        };
        m_touchListener->onTouchMoved = [this](tf::Touch* touch, tf::Event* event) {
            TouchMoved(touch, event);
        };
        m_touchListener->onTouchEnded = [this](tf::Touch* touch, tf::Event* event) {
            TouchEnded(touch, event);
        };
        dispatcher->addEventListenerWithSceneGraphPriority(m_touchListener, this);
    }

    // This listener hangs on a child node instead of the scene, so it has a place in the scene
    // graph of its own, apart from m_touchListener.
    if (m_enableTopTouch) {
        // The lowest order: the node is visited before every other child.
        m_topTouchNode = tf::Node::create();
        addChild(m_topTouchNode, INT_MIN);
        m_topTouchListener = tf::EventListenerTouchOneByOne::create();
        m_topTouchListener->setSwallowTouches(true);
        m_topTouchListener->onTouchBegan = [this](tf::Touch* touch, tf::Event* event) {
            return top_touchBegin(touch, event);
        };
        m_topTouchListener->onTouchMoved = [this](tf::Touch* touch, tf::Event* event) {
            top_touchMoved(touch, event);
        };
        m_topTouchListener->onTouchEnded = [this](tf::Touch* touch, tf::Event* event) {
            top_touchEnded(touch, event);
        };
        dispatcher->addEventListenerWithSceneGraphPriority(m_topTouchListener, m_topTouchNode);
    }
}

void CSceneEx::onExit() {
    tf::EventDispatcher* dispatcher = getEventDispatcher();
    // Goes by the listeners actually made, not by the switches, which may have changed since
    // onEnter().
    if (m_keyListener) dispatcher->removeEventListener(m_keyListener);
    m_keyListener = nullptr;
    if (m_touchListener) dispatcher->removeEventListener(m_touchListener);
    m_touchListener = nullptr;
    if (m_topTouchListener) dispatcher->removeEventListener(m_topTouchListener);
    m_topTouchListener = nullptr;
    // The next visit makes a fresh carrier; keeping the old ones would pile up empty children.
    if (m_topTouchNode) m_topTouchNode->removeFromParent();
    m_topTouchNode = nullptr;
    tf::Scene::onExit();
    // Cleared last, so the flag still reads true while tf::Scene::onExit() runs.
    m_isActive = false;
}

void CSceneEx::onKeyPressed(tf::EventKeyboard::KeyCode, tf::Event*) {}

// onKeyMenu() and onkeyBack() are reached from here, so an override that does not call this one
// loses both.
void CSceneEx::onKeyReleased(tf::EventKeyboard::KeyCode keyCode, tf::Event*) {
    if (keyCode == tf::EventKeyboard::KeyCode::KEY_MENU) {
        onKeyMenu();
    } else if (keyCode == tf::EventKeyboard::KeyCode::KEY_BACK ||
               keyCode == tf::EventKeyboard::KeyCode::KEY_ESCAPE) {
        // A running game takes Escape (it pauses) before its screen hears it: here it is the
        // back key.
        onkeyBack();
    }
}

// Refuses the touch by default; a screen that sets m_enableTouch overrides this to take it.
bool CSceneEx::TouchBegin(tf::Touch*, tf::Event*) {
    return false;
}
void CSceneEx::TouchMoved(tf::Touch*, tf::Event*) {}
void CSceneEx::TouchEnded(tf::Touch*, tf::Event*) {}
bool CSceneEx::top_touchBegin(tf::Touch*, tf::Event*) {
    return false;
}
void CSceneEx::top_touchMoved(tf::Touch*, tf::Event*) {}
void CSceneEx::top_touchEnded(tf::Touch*, tf::Event*) {}
void CSceneEx::initUI() {}

const std::vector<std::string>& CSceneEx::getResources() {
    return m_resources;
}

void CSceneEx::end() {
    tf::Director::getInstance()->end();
}

bool CSceneEx::getIsActive() {
    return m_isActive;
}
// Holds until the next onEnter() or onExit() sets the flag again.
void CSceneEx::setIsActive(bool active) {
    m_isActive = active;
}
void CSceneEx::onkeyBack() {}
void CSceneEx::onKeyMenu() {}

// Also runs from the constructor, so before init(), when the static switch is on.
void CSceneEx::setSceneBgColor(const tf::Color4B& color) {
    if (m_bgColorLayer) {
        // The alpha is not passed on: {255, 0, 0, 128} on an opaque white layer gives opaque red.
        m_bgColorLayer->setColor(tf::Color3B(color.r, color.g, color.b));
        return;
    }
    m_bgColorLayer = tf::LayerColor::create(color);
    addChild(m_bgColorLayer, kBgColorZOrder);
}

void CSceneEx::removeBgColor() {
    if (!m_bgColorLayer) return;
    m_bgColorLayer->removeFromParent();
    // With the pointer cleared, the next setSceneBgColor() makes a new layer and so takes its
    // alpha too.
    m_bgColorLayer = nullptr;
}

void CSceneEx::setEnableBgColor(bool enable) {
    // Read in the constructor, so scenes already made keep the background they have.
    m_isEnableBgColor = enable;
}
