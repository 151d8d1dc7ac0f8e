#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CColorSelectView.h"
#include "game/menus/CMainMenu.h"
#include "game/menus/CModeSel_New.h"
#include "game/menus/CMusicSelectScene.h"
#include "game/menus/CSettingView.h"
#include "game/menus/MenusFixture.h"
#include "game/shell/CSceneEx.h"
#include "game/tiles/CColorMoveView.h"

namespace {

// The one menu of the run on screen. It outlives each test, so the overlays a test opened are
// closed again afterwards.
class CMainMenuTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        tf::Random::seed(7);
        director()->replaceScene(menu());
        frames(2);
    }
    void TearDown() override {
        menu()->removeChildByName(CMainMenu::kMusicSelectName);
        menu()->removeChildByName(CMainMenu::kSettingViewName);
        MenusTest::TearDown();
    }

    static CMainMenu* menu() { return CSingleton<CMainMenu>::getInstance(); }
    static int startButtons() {
        int count = 0;
        for (tf::Node* child : menu()->getChildren()) {
            if (child->getChildByName("syn_t_2.png")) ++count;
        }
        return count;
    }
    static tf::Node* overlay(const char* name) { return menu()->getChildByName(name); }
};

// The menu's buttons listen through the engine of the run that built the menu, so this is the
// first test to show the menu in its process (ctest runs every test in a process of its own).
TEST_F(CMainMenuTest, ButtonsOpenTheirScreensAndAnOverlayKeepsTouchesFromTheMenu) {
    const float row = 0.13f * director()->getVisibleSize().height;
    tap(360.f, row);
    frames(2);
    auto* colours = dynamic_cast<CColorSelectView*>(director()->getRunningScene());
    ASSERT_TRUE(colours) << "the colour choice is pushed over the menu";
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    colours->_onReturnBtn(nullptr);
    frames(10);
    ASSERT_EQ(director()->getRunningScene(), menu());
    EXPECT_EQ(startButtons(), 1);

    tap(130.f, row);
    frames(10);
    auto* songs = dynamic_cast<CMusicSelectScene*>(overlay(CMainMenu::kMusicSelectName));
    ASSERT_TRUE(songs);
    EXPECT_EQ(songs->getLocalZOrder(), CMainMenu::kOverlayZOrder);

    // The colour button sits in the dimmed band below the panel.
    tap(360.f, 58.f);
    frames(2);
    EXPECT_EQ(director()->getRunningScene(), menu());

    songs->_onReturn();
    frames(1);
    EXPECT_FALSE(overlay(CMainMenu::kMusicSelectName));
    EXPECT_FALSE(overlay(CMainMenu::kSettingViewName)) << "opened from the menu, nothing else";

    tap(240.f, row);
    frames(10);
    ASSERT_TRUE(overlay(CMainMenu::kSettingViewName));
}

// The catalogue is made once its sheet is decoded in the background, so the frame that shows
// it decodes no picture; a second tap while the sheet loads opens no second catalogue.
TEST_F(CMainMenuTest, TheStartButtonOpensOneCatalogueOnceItsPicturesAreIn) {
    menu()->_onNewGame(nullptr);
    menu()->_onNewGame(nullptr);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), menu()) << "made before its sheet was in";
    frames(1);
    tf::TextureCache* textures = tf::TextureCache::getInstance();
    EXPECT_NE(textures->getTextureForKey("levelTiles.png"), nullptr);
    const size_t pictures = textures->getTextureCount();
    frames(2);
    EXPECT_TRUE(dynamic_cast<CModeSel_New*>(director()->getRunningScene()));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_EQ(textures->getTextureCount(), pictures);
    director()->popScene();
    frames(1);
}

TEST_F(CMainMenuTest, EachVisitShowsOneFreshlyDrawnBobbingStartButton) {
    std::set<std::string> pictures;
    for (int visit = 0; visit < 8; ++visit) {
        ASSERT_EQ(startButtons(), 1) << "visit " << visit;
        zokUIButton* start = menu()->getStartButton();
        ASSERT_TRUE(start);
        const std::string picture = start->getNormalNode()->getDumpImage();
        EXPECT_TRUE(picture == "beginBtn1.png" || picture == "beginBtn2.png" ||
                    picture == "beginBtn3.png")
            << picture;
        pictures.insert(picture);

        director()->pushScene(CSceneEx::create());
        frames(2);
        EXPECT_EQ(startButtons(), 0) << "the button goes with the menu";
        EXPECT_EQ(menu()->getStartButton(), nullptr);
        director()->popScene();
        frames(2);
    }
    EXPECT_GT(pictures.size(), 1u) << "a new picture is drawn on every visit";

    // Down by 10 in half a second, a pause, and back up.
    zokUIButton* start = menu()->getStartButton();
    float lowest = start->getPositionY(), highest = lowest;
    for (int frame = 0; frame < 48; ++frame) {
        frames(1);
        lowest = std::min(lowest, start->getPositionY());
        highest = std::max(highest, start->getPositionY());
    }
    EXPECT_NEAR(highest, 250.f, 0.01f);
    EXPECT_NEAR(lowest, 240.f, 0.01f);
}

TEST_F(CMainMenuTest, BackClosesSongsThenSettingsThenEndsTheGame) {
    menu()->_onSetting(nullptr);
    frames(10);
    auto* settings = dynamic_cast<CSettingView*>(overlay(CMainMenu::kSettingViewName));
    ASSERT_TRUE(settings);
    settings->_onSelMusic(nullptr);
    frames(2);
    ASSERT_TRUE(overlay(CMainMenu::kMusicSelectName));
    EXPECT_FALSE(settings->isVisible());

    back();
    frames(1);
    EXPECT_FALSE(overlay(CMainMenu::kMusicSelectName));
    ASSERT_EQ(overlay(CMainMenu::kSettingViewName), settings);
    EXPECT_TRUE(settings->isVisible()) << "the settings panel that opened the songs shows again";
    EXPECT_FALSE(director()->isEnded());

    back();
    frames(1);
    EXPECT_FALSE(overlay(CMainMenu::kSettingViewName));
    EXPECT_FALSE(director()->isEnded());

    back();
    EXPECT_TRUE(director()->isEnded()) << "back on the bare menu ends the game";
}

}  // namespace
