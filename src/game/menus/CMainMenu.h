#pragma once

#include "game/shell/CSceneEx.h"
#include "game/shell/CSingleton.h"

namespace tf {
class Node;
}
class zokUIButton;

// The first screen after loading and the root of the scene stack. One menu object lives for the
// whole run, so every screen that goes back to the menu finds the same one. Song selection and
// settings open as overlays inside it; mode and colour selection are pushed over it.
class CMainMenu : public CSceneEx, public CSingleton<CMainMenu> {
  public:
    // The overlays the menu and the settings panel open inside the menu.
    static constexpr const char* kMusicSelectName = "musicSelectScene";
    static constexpr const char* kSettingViewName = "settingView";
    static constexpr int kOverlayZOrder = 100;

    void onEnter() override;
    void onExit() override;

    // Closes the open overlay, or ends the game when none is open.
    void onkeyBack() override;

    void _onNewGame(tf::Node* node);
    void _onMusicSel(tf::Node* node);
    void _onColor(tf::Node* node);
    void _onSetting(tf::Node* node);

    // The bobbing start button while the menu is on screen, else none.
    zokUIButton* getStartButton() const { return m_startBtn; }

  private:
    friend class CSingleton<CMainMenu>;

    CMainMenu();
    ~CMainMenu() override;

    // True the first time after the loading scene: the game's sheets are to be loaded then.
    bool _applyDataFixes();
    // The work of the first visit that its first frame does not need, done at the start of the
    // next frame: the sheets, the cleared loading flag and the sounds decoded ahead.
    void _afterFirstFrame();
    // Reads the game's sheets if they are still due; every button calls it first, so a screen
    // opened by a tap that comes before the next frame finds them too.
    void _loadSheets();
    void _buildScreen();
    void _addStartButton();
    // Decodes in the background what the next screens show, once the menu has been up a
    // moment: a game started straight away does not wait for it.
    void _preloadNextScreens(float dt);

    zokUIButton* m_startBtn = nullptr;
    zokUIButton* m_musicSelBtn = nullptr;
    zokUIButton* m_colorBtn = nullptr;
    int m_preloadStep = 0;
    bool m_sheetsDue = false;
    bool m_loadingFlagDue = false;
    bool m_shownBefore = false;
    // Counts the start button's taps: the catalogue opens for the last one only.
    unsigned m_newGameCalls = 0;
};
