/*
 * Drives a button with simulated touches and checks the events it sends, the background it shows,
 * its zoom and its size. The fixture's callback appends each event to a list, so the tests can
 * compare whole sequences, including events that must not come. Frames are run between touches
 * where drawing or the zoom animation has to advance before the result is read.
 */
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/UiFixture.h"

namespace tf {
namespace {

class ControlButtonTest : public test::UiFixture {
  protected:
    // A 20 x 10 button centred at (32, 32) with one background per state.
    ControlButton* makeButton() {
        // Blue for the normal state and red for the highlighted one, so a single pixel tells which
        // background is drawn.
        pictures().writeSolidPng("up.png", 6, 6, Color4B(0, 0, 255, 255));
        pictures().writeSolidPng("down.png", 6, 6, Color4B(255, 0, 0, 255));
        ControlButton* button = ControlButton::create(Scale9Sprite::create("up.png"));
        button->setBackgroundForState(Scale9Sprite::create("down.png"),
                                      Control::State::HIGHLIGHTED);
        button->setPreferredSize(Size(20, 10));
        button->setPosition(32, 32);
        // One callback is registered for the six event types combined in the mask. It captures the
        // fixture and keeps the order in which the events arrive.
        button->addTargetWithActionForControlEvents(
            nullptr, [this](Ref*, Control::EventType e) { events.push_back(e); },
            Control::EventType::TOUCH_DOWN | Control::EventType::TOUCH_UP_INSIDE |
                Control::EventType::TOUCH_UP_OUTSIDE | Control::EventType::DRAG_EXIT |
                Control::EventType::DRAG_ENTER | Control::EventType::TOUCH_CANCEL);
        scene()->addChild(button);
        return button;
    }
    std::vector<Control::EventType> events;
};

using E = Control::EventType;

TEST_F(ControlButtonTest, PressAndReleaseSendTheirEventsAndShowTheHighlightedLook) {
    ControlButton* button = makeButton();
    EXPECT_EQ(button->getContentSize(), Size(20, 10));
    frames(1);
    EXPECT_EQ(pixelAt(32, 32), Color4B(0, 0, 255, 255));

    // The button covers x 22 to 42 and y 27 to 37, so (30, 30) and (33, 33) are on it while (60,
    // 60) and (5, 5) are not.
    touches()->handleTouchBegan(0, Vec2(30, 30));
    EXPECT_TRUE(button->isHighlighted());
    frames(1);
    EXPECT_EQ(pixelAt(32, 32), Color4B(255, 0, 0, 255));
    touches()->handleTouchMoved(0, Vec2(60, 60));  // out
    touches()->handleTouchMoved(0, Vec2(33, 33));  // back in
    touches()->handleTouchEnded(0, Vec2(33, 33));
    EXPECT_EQ(events,
              (std::vector<E>{E::TOUCH_DOWN, E::DRAG_EXIT, E::DRAG_ENTER, E::TOUCH_UP_INSIDE}));
    EXPECT_FALSE(button->isHighlighted());

    events.clear();
    touches()->handleTouchBegan(0, Vec2(30, 30));
    // Lifted outside without a move in between, so no DRAG_EXIT comes first.
    touches()->handleTouchEnded(0, Vec2(5, 5));
    touches()->handleTouchBegan(0, Vec2(5, 5));  // beside the button
    touches()->handleTouchEnded(0, Vec2(5, 5));
    EXPECT_EQ(events, (std::vector<E>{E::TOUCH_DOWN, E::TOUCH_UP_OUTSIDE}));
}

TEST_F(ControlButtonTest, DisabledOrHiddenButtonsIgnoreFingers) {
    ControlButton* button = makeButton();
    button->setEnabled(false);
    tap(Vec2(32, 32));
    button->setEnabled(true);
    button->setVisible(false);
    tap(Vec2(32, 32));
    EXPECT_TRUE(events.empty());
    // Switched off in the middle of a press: the lift does nothing.
    button->setVisible(true);
    touches()->handleTouchBegan(0, Vec2(32, 32));
    button->setEnabled(false);
    touches()->handleTouchEnded(0, Vec2(32, 32));
    // TOUCH_CANCEL is registered as well, so this also shows that disabling the button sends no
    // cancel.
    EXPECT_EQ(events, (std::vector<E>{E::TOUCH_DOWN}));
}

TEST_F(ControlButtonTest, ZoomsWhilePressedAndQuickTapsLeaveItsScaleAlone) {
    ControlButton* button = makeButton();
    touches()->handleTouchBegan(0, Vec2(32, 32));
    frames(10);
    EXPECT_FLOAT_EQ(button->getScaleX(), ControlButton::ZOOM_SCALE);
    touches()->handleTouchEnded(0, Vec2(32, 32));
    frames(10);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    // Pressed again while it is still shrinking back, several times over.
    for (int i = 0; i < 5; ++i) {
        // With one frame per step, each new press finds the scale somewhere between 1 and
        // ZOOM_SCALE. A button that took that passing value for its resting scale would end the
        // loop at the wrong size.
        touches()->handleTouchBegan(0, Vec2(32, 32));
        frames(1);
        touches()->handleTouchEnded(0, Vec2(32, 32));
        frames(1);
    }
    frames(10);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 1.f);

    button->setZoomOnTouchDown(false);
    touches()->handleTouchBegan(0, Vec2(32, 32));
    frames(10);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.f);
    touches()->handleTouchEnded(0, Vec2(32, 32));
}

TEST_F(ControlButtonTest, SizeFollowsTheTitleWithMarginsUnlessOneIsSet) {
    Label* title = Label::createWithCharMap(
        [&] {
            // The picture has to exist before the label is created from its name. It is 40 points
            // wide with 4 per character, which gives ten glyphs starting at '0'.
            pictures().writeSolidPng("digits.png", 40, 8, Color4B::WHITE);
            return std::string("digits.png");
        }(),
        4, 8, '0');
    title->setString("123");
    ControlButton* button = ControlButton::create(title, nullptr);
    button->setMargins(3, 2);
    // Three glyphs of 4 x 8 make a 12 x 8 title. Margins count on both sides: 12 + 2 * 3 = 18 and
    // 8 + 2 * 2 = 12.
    EXPECT_EQ(button->getContentSize(), Size(18, 12));
    // The title sits in the middle.
    Rect box = title->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMidX(), 9.f);
    EXPECT_FLOAT_EQ(box.getMidY(), 6.f);
    // A zero leaves that side unset, so the height still follows the title while the width is
    // fixed at 40 and the title moves to its new middle, 20.
    button->setPreferredSize(Size(40, 0));
    EXPECT_EQ(button->getContentSize(), Size(40, 12));
    EXPECT_FLOAT_EQ(title->getBoundingBox().getMidX(), 20.f);
}

}  // namespace
}  // namespace tf
