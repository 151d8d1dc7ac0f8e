/*
 * Covers the game's picture button and the check box in the same family of controls: taps, click
 * sounds, hiding and disabling, leaving the scene in mid-press, font titles and the touch margin.
 * A touch goes through the dispatcher to the control, which runs the end-touch callback with the
 * widget as its argument. The button tests record that in taps and target, and the check box test
 * uses counters of its own. Pictures come from the generated resources, so positions are worked
 * out from the measured sizes.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUIButton.h"
#include "game/ui/zokUICheckBox.h"
#include "game/ui/zokUISpriteEx.h"
#include "game/ui/zokUiGlobalData.h"

using namespace tf;

namespace {

class zokUIButtonTest : public UiTest {
  protected:
    zokUIButton* addButton() {
        zokUIButton* button = zokUIButton::create("sz_bt_2.png", "", "bk_t_48.png");
        button->setPosition(240, 400);
        button->setEndTouchCallback(CallFuncN::create([this](Node* n) {
            ++taps;
            target = n;
        }));
        scene->addChild(button);
        return button;
    }

    int taps = 0;
    Node* target = nullptr;
};

TEST_F(zokUIButtonTest, TapInsideRunsTheCallbackWithTheButtonAndItsClickSound) {
    zokUIButton* button = addButton();
    const Size size = button->getControl()->getContentSize();
    ASSERT_GT(size.width, 0.f);
    EXPECT_EQ(size, button->getNormalNode()->getContentSize());
    ASSERT_NE(button->getNormalTitle(), nullptr);
    EXPECT_EQ(button->getNormalTitle()->getParent(), button->getNormalNode());

    // The click sound is a static setting, not one for each button.
    zokUIButton::setTouchMusic("music/A3.mp3");
    // The audio engine is shared and keeps counting, so the check is made against the number
    // before the tap.
    const uint64_t before = AudioEngine::getInstance()->getEffectsStarted();
    tap(240, 400);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(target, button);
    EXPECT_EQ(AudioEngine::getInstance()->getEffectsStarted(), before + 1);

    // A full width from the centre is half a width beyond the edge, whatever the picture's size.
    tap(240 + size.width, 400);
    EXPECT_EQ(taps, 1) << "outside the button";

    zokUIButton::setTouchMusic("");
    tap(240, 400);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(AudioEngine::getInstance()->getEffectsStarted(), before + 1);
}

TEST_F(zokUIButtonTest, HiddenOrDisabledButtonsIgnoreTaps) {
    zokUIButton* button = addButton();
    button->setVisible(false);
    tap(240, 400);
    button->setVisible(true);
    // Visible again but disabled: the two states are separate, and either one alone must stop a
    // tap.
    button->setEnable(false);
    tap(240, 400);
    EXPECT_EQ(taps, 0);
    button->setEnable(true);
    tap(240, 400);
    EXPECT_EQ(taps, 1);
}

TEST_F(zokUIButtonTest, LeavingTheSceneWhilePressedResetsTheControl) {
    zokUIButton* button = addButton();
    // Removal drops the scene's reference. Without this one the button could be destroyed, and the
    // checks on its control below would read freed memory.
    RefPtr<zokUIButton> keep(button);
    down(240, 400);
    // Gives the press 0.15 s to take effect, so there is something to reset.
    frames(3);
    ASSERT_TRUE(button->getControl()->isHighlighted());
    button->removeFromParent();
    // No frame runs in between, so the reset happens on leaving the scene itself and cannot depend
    // on an action that no longer runs there.
    EXPECT_FALSE(button->getControl()->isHighlighted());
    EXPECT_FLOAT_EQ(button->getControl()->getScale(), 1.f);
    // The finger lifts where the button was; the press has been forgotten, so no callback follows.
    up(240, 400);
    EXPECT_EQ(taps, 0);
}

TEST_F(zokUIButtonTest, FontTitleButtonPutsTheFontBackAfterwards) {
    zokUiGlobalData* ui = zokUiGlobalData::getInstance();
    const std::string font = ui->getLabelFontName();
    zokUIButton* button =
        zokUIButton::createWithFntTitle("sz_bt_2.png", "", "Play", "fonts/jianti.ttf");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getNormalTitleLabel(), nullptr);
    EXPECT_EQ(button->getNormalTitleLabel()->getString(), "Play");
    // Normal and pressed states have separate labels, so changing the text of one does not change
    // the other.
    EXPECT_NE(button->getDownTitleLabel(), button->getNormalTitleLabel());
    // The font name is a global setting that later labels read, so a button made with its own font
    // must not leave it changed.
    EXPECT_EQ(ui->getLabelFontName(), font);
}

TEST_F(zokUIButtonTest, CheckBoxFlipsOnEachTapAndTellsItsOwnCallbackOnce) {
    zokUICheckBox* box = zokUICheckBox::create("bkn_pic_3.png", "bkn_pic_1.png");
    box->setPosition(240, 400);
    int calls = 0;
    Node* sender = nullptr;
    box->setEndTouchCallback(CallFuncN::create([&](Node* n) {
        ++calls;
        sender = n;
    }));
    scene->addChild(box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->getCheckedImage()->isVisible());

    tap(240, 400);
    // One tap must flip the state exactly once and report once, with the box itself as the sender
    // and not one of its two images.
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->getCheckedImage()->isVisible());
    EXPECT_FALSE(box->getUncheckedImage()->isVisible());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, box);

    tap(240, 400);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(calls, 2);

    // The margin widens the unchecked image only.
    const float halfWidth = box->getUncheckedImage()->getContentSize().width / 2.f;
    // Ten points beyond the left edge: a miss at first, then a hit once the margin of 20 is set.
    // Two taps have left the box unchecked, so the image with the margin is the one showing.
    tap(240 - halfWidth - 10, 400);
    EXPECT_EQ(calls, 2);
    box->setTouchApped(Rect(20, 0, 0, 0));
    tap(240 - halfWidth - 10, 400);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(box->isChecked());
}

}  // namespace
