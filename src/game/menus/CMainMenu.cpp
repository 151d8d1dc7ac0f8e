#include "game/menus/CMainMenu.h"

namespace {

constexpr tf::Color4B kBackground{235, 234, 232, 255};
// The overlays the menu opens inside itself.
constexpr const char* kMusicSelectName = "musicSelectScene";
constexpr const char* kSettingViewName = "settingView";

}  // namespace

CMainMenu::CMainMenu() {
    // Made by the singleton holder rather than by a create(), so it sets itself up here.
    tf::Scene::init();
    setSceneBgColor(kBackground);
}

void CMainMenu::onkeyBack() {
    tf::Node* musicSelect = getChildByName(kMusicSelectName);
    tf::Node* settings = getChildByName(kSettingViewName);
    if (musicSelect && musicSelect->isVisible()) {
        musicSelect->removeFromParent();
        if (settings) settings->setVisible(true);
        return;
    }
    if (settings && settings->isVisible()) {
        settings->removeFromParent();
        return;
    }
    end();
}
