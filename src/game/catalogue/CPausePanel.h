#pragma once

#include <vector>

#include "engine/core/RefPtr.h"
#include "game/ui/zokUIDialog.h"

namespace tf {
class EventListenerKeyboard;
class Scene;
}  // namespace tf

// The panel over a running game the player stepped away from (Escape, the window losing the
// focus or being minimised): the game's timers, actions, touches, keys and background music
// stand still behind it until Resume. Restart starts the same sub-mode afresh; Back to the
// catalogue leaves the game as a lost one, with no record and no result screen.
class CPausePanel : public zokUIDialog {
  public:
    // The panel's name among the game's children.
    static constexpr const char* kName = "CPausePanel";

    // Pauses `game` (mode `mode`, sub-mode `sub`) under a new panel; nothing when one is open.
    static void open(tf::Scene* game, int mode, int sub);

    void _onResume();
    void _onRestart();
    void _onBackToCatalogue();

    void onEnter() override;
    void onExit() override;

  private:
    CPausePanel() = default;
    bool initPanel(tf::Scene* game, int mode, int sub);
    void addButton(const char* image, float y, void (CPausePanel::*handler)());
    // Every node of the game, the panel left out, paused (true) or resumed.
    void pauseGame(bool pause);

    tf::Scene* m_game = nullptr;
    int m_mode = 0;
    int m_sub = 0;
    bool m_musicWasPlaying = false;
    // What the panel paused, to resume.
    std::vector<tf::Node*> m_paused;
    tf::RefPtr<tf::EventListenerKeyboard> m_keyListener;
};
