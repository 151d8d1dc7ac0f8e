/*
 * Drives the settings panel through taps and checks what they leave behind: the stored sound
 * switch, the calls that reach the host, the panel's removal and the touches it keeps from the
 * scene below. Each test opens a panel with open() and, where it needs a row, aims with onPanel(),
 * so the tests depend on the panel's proportions and not on its pixel size. The recorded calls,
 * the store and the sound manager come from the base fixture, which starts with sound on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/menus/CSettingView.h"
#include "game/menus/MenusFixture.h"

namespace {

class CSettingViewTest : public MenusTest {
  protected:
    // The panel over the running scene once it has slid in.
    CSettingView* open() {
        CSettingView* view = CSettingView::create();
        // The name is what the close test looks up afterwards, and the order of 100 puts the panel
        // above the button that the dimmed-area test adds without an order.
        scene->addChild(view, 100, "settingView");
        frames(10);
        return view;
    }
    // The point of the panel at fractions of its size, in window points.
    static tf::Vec2 onPanel(CSettingView* view, float fx, float fy) {
        // Fractions run from 0 to 1 across the content size, so 0.5 and 0.5 give the middle of the
        // panel wherever it stands.
        const tf::Size size = view->getPanel()->getContentSize();
        return view->getPanel()->convertToWorldSpace({fx * size.width, fy * size.height});
    }
    static void tapAt(const tf::Vec2& at) { tap(at.x, at.y); }
};

TEST_F(CSettingViewTest, SoundSwitchIsStoredAndSilencesClicksAndNotes) {
    CSettingView* view = open();
    EXPECT_EQ(view->getSoundTitle()->getDumpImage(), "bk_t_48.png");

    tapAt(onPanel(view, 0.5f, 0.77f));
    EXPECT_FALSE(music()->getIsEnablePlayMusic());
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails the check. The read after the second tap does the same with false.
    EXPECT_FALSE(store()->getBoolForKey("EnablePlay", true));
    EXPECT_EQ(view->getSoundTitle()->getDumpImage(), "bk_t_49.png");
    EXPECT_EQ(zokUIButton::getTouchMusic(), "") << "no click sound while sound is off";
    EXPECT_EQ(tf::AudioEngine::getInstance()->getEffectsVolume(), 0.f);
    music()->doPlayMusic(true);
    EXPECT_TRUE(notes().empty()) << "notes obey the switch too";

    // A panel opened later shows the stored state.
    view->_onReturnBtn(nullptr);
    view = open();
    EXPECT_EQ(view->getSoundTitle()->getDumpImage(), "bk_t_49.png");

    tapAt(onPanel(view, 0.5f, 0.77f));
    EXPECT_TRUE(music()->getIsEnablePlayMusic());
    EXPECT_TRUE(store()->getBoolForKey("EnablePlay", false));
    EXPECT_EQ(view->getSoundTitle()->getDumpImage(), "bk_t_48.png");
    // Switching on has to put back the click file, because switching off left the name empty.
    EXPECT_EQ(zokUIButton::getTouchMusic(), CSettingView::kClickSound);
    EXPECT_EQ(tf::AudioEngine::getInstance()->getEffectsVolume(), 1.f);
}

TEST_F(CSettingViewTest, RowsReachTheHostAndCloseButtonRemovesThePanel) {
    CSettingView* view = open();
    tapAt(onPanel(view, 0.5f, 0.66f));
    tapAt(onPanel(view, 0.5f, 0.44f));
    tapAt(onPanel(view, 0.5f, 0.33f));
    // The whole list is compared, so a wrong order or one extra recorded call fails as well.
    const std::vector<std::string> expected = {
        "doRate", "doSendEmail", std::string("openWebUrl ") + CSettingView::kPrivacyPolicyUrl};
    EXPECT_EQ(calls, expected);

    tapAt(onPanel(view, 0.96f, 0.98f));
    EXPECT_FALSE(scene->getChildByName("settingView"));
}

TEST_F(CSettingViewTest, DimmedAreaSwallowsTouches) {
    int reached = 0;
    zokUIButton* below = zokUIButton::create("setBtn1.png");
    below->setEndTouchCallback(tf::CallFuncN::create([&reached](tf::Node*) { ++reached; }));
    below->setPosition(130.f, 40.f);
    scene->addChild(below);
    frames(1);
    // This first tap proves that the point really hits the button. Without it, an unchanged count
    // under the panel could just mean a missed tap.
    tap(130.f, 40.f);
    ASSERT_EQ(reached, 1) << "the button works without the panel";

    open();
    tap(130.f, 40.f);
    EXPECT_EQ(reached, 1);
}

TEST_F(CSettingViewTest, VersionTextComesFromTheBuild) {
    struct Case {
        const char* localized;
        const char* expected;
    };
    // A number at the end of the text is replaced, so "Versión 0.1" becomes "Versión 2.10.3". Text
    // without a number keeps all its characters, a final dot included, and gets a space and the
    // version. Empty text gives the version with no space in front.
    const Case cases[] = {
        {"Version 0.1.0", "Version 2.10.3"},
        {"Versión 0.1", "Versión 2.10.3"},
        {"Version", "Version 2.10.3"},
        {"Version.", "Version. 2.10.3"},
        {"", "2.10.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSettingView::versionText(c.localized, "2.10.3"), c.expected) << c.localized;
    }

    CSettingView* view = open();
    bool found = false;
    for (tf::Node* child : view->getPanel()->getChildren()) {
        // The cast is null for children that are not labels, which skips them.
        if (auto* label = dynamic_cast<tf::Label*>(child)) {
            found = label->getString() == std::string("Version ") + TILEFALL_VERSION;
        }
    }
    EXPECT_TRUE(found) << "the panel shows the version the program was built as";
}

}  // namespace
