/*
 * Checks the modal dialog and the message box built on it: opening on a scene, keeping touches
 * from what lies below, the opening bounce, closing, and the layout of buttons and title. show()
 * attaches the dialog to the given scene, or to the running one when given null, and hide() takes
 * it off again. With a panel there are actions that need frames to finish, so the tests step the
 * clock before they rely on final positions. Tests that look at a dialog after it closes hold a
 * reference of their own.
 */
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUIButton.h"
#include "game/ui/zokUIDialog.h"
#include "game/ui/zokUIMessageBox.h"
#include "game/ui/zokUISpriteEx.h"

using namespace tf;

namespace {

class zokUIDialogTest : public UiTest {
  protected:
    // A touchable square under where dialogs open, counting its taps.
    zokUISpriteEx* addSpriteBelow() {
        // Fills the whole window and counts on the press, so a touch that gets past the dialog is
        // noticed even if its release goes elsewhere.
        zokUISpriteEx* sprite = zokUISpriteEx::create();
        sprite->setContentSize(Size(480, 800));
        sprite->setPosition(240, 400);
        sprite->setBeginTouchCallback(CallFuncN::create([this](Node*) { ++belowTouches; }));
        scene->addChild(sprite);
        return sprite;
    }
    int belowTouches = 0;
};

TEST_F(zokUIDialogTest, OpenDialogTakesEveryTouchButItsWidgetsComeFirst) {
    addSpriteBelow();
    zokUIDialog* dialog = zokUIDialog::create();
    // hide() removes the dialog from the scene, and its parent is still read after that.
    RefPtr<zokUIDialog> keep(dialog);
    ASSERT_TRUE(dialog->initWithBackground("gave_1.png", Color4B(0, 0, 0, 170)));
    zokUISpriteEx* item = zokUISpriteEx::create();
    item->setContentSize(Size(50, 50));
    int itemTaps = 0;
    item->setEndTouchCallback(CallFuncN::create([&](Node*) { ++itemTaps; }));
    // The later tap aims at this same offset from the panel's corner, so the test does not need to
    // know the picture's size.
    item->setPosition(25, 25);
    dialog->getBackground()->addChild(item);
    dialog->show(nullptr);
    frames(1);
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_EQ(dialog->getLocalZOrder(), 500);

    // Nothing of the dialog's own is meant to react here; the touch must simply stop before the
    // sprite below.
    tap(10, 10);
    EXPECT_EQ(belowTouches, 0);
    // The item sits at the panel's lower-left corner.
    const Rect panel = dialog->getBackground()->getBoundingBox();
    tap(panel.getMinX() + 25, panel.getMinY() + 25);
    EXPECT_EQ(itemTaps, 1);
    EXPECT_EQ(belowTouches, 0);
    EXPECT_EQ(dialog->getParent(), scene) << "closes only on touch when asked to";

    dialog->hide();
    frames(1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The same point as before now reaches the sprite, which shows that the dialog's hold on
    // touches ends with it.
    tap(10, 10);
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(zokUIDialogTest, PanelBouncesOpenToTheShowScale) {
    zokUIDialog* dialog = zokUIDialog::create();
    dialog->initWithBackground("gave_1.png", Color4B(0, 0, 0, 170));
    dialog->setShowScale(0.8f);
    dialog->show(scene);
    // The panel starts 0.05 under the show scale, rises to 0.05 over it and settles: 0.75, 0.85,
    // 0.8. At 0.05 s a frame, each half of the bounce gets three frames.
    EXPECT_FLOAT_EQ(dialog->getBackground()->getScale(), 0.75f);
    frames(3);  // 0.15 s: the top of the bounce
    EXPECT_NEAR(dialog->getBackground()->getScale(), 0.85f, 1e-4);
    frames(3);
    EXPECT_FLOAT_EQ(dialog->getBackground()->getScale(), 0.8f);
}

TEST_F(zokUIDialogTest, DialogWithoutPanelShowsAndHidesAtOnce) {
    zokUIDialog* dialog = zokUIDialog::create();
    RefPtr<zokUIDialog> keep(dialog);
    dialog->show(nullptr);
    EXPECT_EQ(dialog->getParent(), scene);
    EXPECT_EQ(dialog->getNumberOfRunningActions(), 0u);
    // No frame is run before the check: without a panel there is no closing action to wait for, so
    // the removal has to be immediate.
    dialog->hide();
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(zokUIDialogTest, CloseOnTouchClosesOnATapOutsideTheItems) {
    zokUIDialog* dialog = zokUIDialog::create();
    dialog->setCloseOnTouch(true);
    dialog->setRemoveWithCleanup(true);
    dialog->show(nullptr);
    tap(240, 400);
    // The scene is asked instead of the dialog, since no reference is held here and the dialog may
    // already be destroyed.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(zokUIDialogTest, MessageBoxLaysOutItsButtonsAndWrapsItsTitle) {
    // The panel and button pictures are static settings used by the factory, so they are set
    // before the box is made.
    zokUIMessageBox::setMessageBoxBackground("gave_1.png");
    zokUIMessageBox::setLeftButtonStateImageWithEvent(zokUIMessageBox::kNormal, "sz_bt_2.png");
    zokUIMessageBox::setRightButtonStateImageWithEvent(zokUIMessageBox::kNormal, "sz_bt_2.png");
    zokUIMessageBox* box = zokUIMessageBox::createWithTwoButtons("", 400, 420);
    ASSERT_NE(box, nullptr);
    RefPtr<zokUIMessageBox> keep(box);
    const Size panel = box->getBackground()->getContentSize();
    EXPECT_EQ(panel, Size(400, 420));
    // The buttons stand at a quarter and three quarters of the width, 100 and 300 of 400, and at a
    // quarter of the height, 420 / 4 = 105.
    EXPECT_EQ(box->getBtn(true)->getPosition(), Vec2(100, 105));
    EXPECT_EQ(box->getBtn(false)->getPosition(), Vec2(300, 105));
    EXPECT_FLOAT_EQ(box->getBtn(false)->getScale(), 1.15f);

    box->setTitle("A title that is much too long to fit on one line of the panel at this size");
    auto* title = dynamic_cast<Label*>(box->getTitle());
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->getStringNumLines(), 1);
    // The wrap width is at most 0.9 x 400 = 360, which keeps the text off the panel's sides.
    EXPECT_LE(title->getContentSize().width, 0.9f * panel.width);
    EXPECT_EQ(title->getPosition(), Vec2(200, 0.67f * 420));

    Node* sender = nullptr;
    box->setRightBtnCallback(CallFuncN::create([&](Node* n) { sender = n; }));
    box->show(nullptr);
    // Lets the 0.3 s bounce end, so that the button's window position is final before it is
    // measured.
    frames(6);
    const Vec2 right = box->getBtn(false)->convertToWorldSpace(Vec2::ZERO);
    tap(right.x, right.y);
    frames(1);
    // The callback is given the box, not the button that was tapped, and the tap also closes the
    // box.
    EXPECT_EQ(sender, box);
    EXPECT_EQ(box->getParent(), nullptr);
}

TEST_F(zokUIDialogTest, MessageBoxDimsTheScreenAroundItsPanel) {
    // A white backdrop makes the dimming measurable: an uncovered corner would read 255 in red.
    scene->addChild(LayerColor::create(Color4B::WHITE));
    zokShowMessageBox("Hello");
    frames(6);
    const Color4B corner = pixelAt(5, 5, "message_box.png");
    EXPECT_LT(corner.r, 100) << "the dimmed layer covers the screen";
    const Color4B centre = pixelAt(240, 400);
    EXPECT_NE(centre, corner) << "the panel shows in the middle";
}

}  // namespace
