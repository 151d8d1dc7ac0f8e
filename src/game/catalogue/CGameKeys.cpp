/*
 * Puts a keyboard listener on a running game's scene and passes the keys to CKeyTouches, which
 * turns them into touches. The listener lives from onEnter to onExit, so a game covered by another
 * scene hears no keys until it is shown again.
 */
#include "game/catalogue/CGameKeys.h"

#include <climits>
#include <utility>

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Scene.h"

CGameKeys* CGameKeys::attach(tf::Scene* game, CKeyTouches::Kind keys,
                             std::function<void()> onPause) {
    if (!game) return nullptr;
    auto* made = tf::createWith(new CGameKeys(), [](CGameKeys* node) { return node->init(); });
    if (!made) return nullptr;
    made->m_keys.setKind(keys);
    made->m_onPause = std::move(onPause);
    // The scene now owns the node, and the name is how of finds it again.
    game->addChild(made, INT_MAX, kName);
    return made;
}

CGameKeys* CGameKeys::of(tf::Scene* scene) {
    // The cast gives nullptr for a child of another type that happens to bear the name.
    return scene ? dynamic_cast<CGameKeys*>(scene->getChildByName(kName)) : nullptr;
}

void CGameKeys::openPause() {
    if (m_onPause) m_onPause();
}

void CGameKeys::onEnter() {
    tf::Node::onEnter();
    auto* listener = tf::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](tf::EventKeyboard::KeyCode code, tf::Event* event) {
        if (m_keys.press(code)) event->stopPropagation();
    };
    listener->onKeyReleased = [this](tf::EventKeyboard::KeyCode code, tf::Event* event) {
        // Escape acts when it is let go, whatever the kind of keys, so it is tested before the
        // game's own keys.
        if (code == tf::EventKeyboard::KeyCode::KEY_ESCAPE) {
            event->stopPropagation();
            openPause();
        } else if (m_keys.release(code)) {
            event->stopPropagation();
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_listener = listener;
}

void CGameKeys::onExit() {
    if (m_listener) getEventDispatcher()->removeEventListener(m_listener.get());
    m_listener = nullptr;
    tf::Node::onExit();
}
