#pragma once

#include <string>

#include "game/shell/CSceneEx.h"

namespace tf {
class Node;
class Sprite;
}  // namespace tf
class zokUIButton;

// The settings panel that slides up over the main menu: the sound switch, the song selection,
// rating, feedback mail, the privacy page and the version of the build. It lives as a child of
// the menu, which also closes it on the back key; every touch outside its buttons is swallowed
// so the menu below hears none.
class CSettingView : public CSceneEx {
  public:
    static constexpr const char* kClickSound = "music/Elise015.mp3";
    static constexpr const char* kPrivacyPolicyUrl = "https://tilefall.example/privacy";

    static CSettingView* create();

    // Only logs: the menu owns the back key while the panel is open.
    void onkeyBack() override;

    void _onMusicBtn(tf::Node* node);
    void _onRankBtn(tf::Node* node);
    void _onSelMusic(tf::Node* node);
    void _onSendEmail(tf::Node* node);
    void _onForParents(tf::Node* node);
    void _onReturnBtn(tf::Node* node);

    tf::Sprite* getPanel() const { return m_panel; }
    zokUIButton* getSoundButton() const { return m_soundBtn; }
    // The sound row's caption; its picture says on or off.
    tf::Sprite* getSoundTitle() const { return m_soundTitle; }

    // The version text of the build: the localized "versionCode" text with its trailing
    // version number replaced by `version` (appended when the text has none).
    static std::string versionText(const std::string& localized, const std::string& version);

  private:
    CSettingView() = default;
    bool initView();
    zokUIButton* addRow(float y, const std::string& icon, tf::Node* caption,
                        void (CSettingView::*handler)(tf::Node*));

    tf::Sprite* m_panel = nullptr;
    zokUIButton* m_soundBtn = nullptr;
    tf::Sprite* m_soundTitle = nullptr;
};
