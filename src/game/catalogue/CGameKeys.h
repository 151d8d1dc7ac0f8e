#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "game/catalogue/CKeyTouches.h"

namespace tf {
class EventListenerKeyboard;
class Scene;
}  // namespace tf

// What the keyboard does in a running game the mode table started, whatever the game's own
// scene: Escape pauses it, and the keys of its kind stand in for a finger. It rides on the
// game's scene as a child drawn last, so it hears the keys before the game does; what it
// takes, the game never hears.
class CGameKeys : public tf::Node {
  public:
    static constexpr const char* kName = "CGameKeys";

    // Puts it on `game`; `onPause` opens the pause panel.
    static CGameKeys* attach(tf::Scene* game, CKeyTouches::Kind keys,
                             std::function<void()> onPause);
    // The one on `scene`, or nullptr on a screen that is no game.
    static CGameKeys* of(tf::Scene* scene);

    // The player turned away (Escape, the window's focus lost or minimised).
    void openPause();
    CKeyTouches::Kind getKeyTouches() const { return m_keys.getKind(); }

    void onEnter() override;
    void onExit() override;

  private:
    CGameKeys() = default;

    CKeyTouches m_keys;
    std::function<void()> m_onPause;
    tf::RefPtr<tf::EventListenerKeyboard> m_listener;
};
