/*
 * Checks how key strokes become touches on a game screen. A recording screen stands in for a game:
 * keys are attached to it with a given kind, strokes go through the event dispatcher, and whatever
 * reaches the screen is kept as text in order of arrival. The last test does the same with a real
 * running game started from the mode table, and looks at its lane instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "game/catalogue/CGameKeys.h"
#include "game/catalogue/CKeyTouches.h"
#include "game/catalogue/CModeTable.h"
#include "game/lanes/CPaoKuMode.h"
#include "game/modes/ModeTestFixture.h"
#include "game/shell/CSceneEx.h"

namespace {

using Key = tf::EventKeyboard::KeyCode;

// A screen that writes down the touches and the keys that reach it.
class Recorder : public CSceneEx {
  public:
    static Recorder* create() {
        return tf::createWith(new Recorder(), [](Recorder* made) { return made->init(); });
    }
    bool TouchBegin(tf::Touch* touch, tf::Event*) override {
        heard.push_back("began " + at(touch));
        return true;
    }
    void TouchMoved(tf::Touch* touch, tf::Event*) override {
        heard.push_back("moved " + at(touch));
    }
    void TouchEnded(tf::Touch* touch, tf::Event*) override {
        heard.push_back("ended " + at(touch));
    }
    void onkeyBack() override { heard.push_back("back"); }

    std::vector<std::string> heard;

  private:
    // Set in the constructor because create() calls init() straight afterwards.
    Recorder() { m_enableTouch = true; }
    // Cutting the coordinates to whole numbers lets the tests compare exact strings such as
    // "240,400".
    static std::string at(tf::Touch* touch) {
        return std::to_string(int(touch->getLocation().x)) + "," +
               std::to_string(int(touch->getLocation().y));
    }
};

class CKeyTouchesTest : public ModeTest {
  protected:
    static void press(Key key) { dispatcher()->handleKeyPressed(key); }
    static void release(Key key) { dispatcher()->handleKeyReleased(key); }
    static void stroke(Key key) {
        press(key);
        release(key);
    }
    // Each call shows a new recorder with an empty list, so a case hears nothing from the one
    // before.
    Recorder* screen(CKeyTouches::Kind kind) {
        Recorder* recorder = show(Recorder::create());
        CGameKeys::attach(recorder, kind, [] {});
        return recorder;
    }
};

// The window is 480 x 800: its middle is 240, 400.
TEST_F(CKeyTouchesTest, EachKindOfGameGetsTheFingerItsKeysStandFor) {
    struct Case {
        CKeyTouches::Kind kind;
        Key key;
        std::vector<std::string> heard;
    };
    // Hold presses the middle. Swipe starts there and moves 160 points along the arrow, so right
    // ends at 240 + 160 = 400 and down at 400 - 160 = 240, as y grows upwards. Sides presses the
    // middle of the left or right half, 120 or 360. A key that means nothing to the kind must
    // leave the list empty.
    const Case cases[] = {
        {CKeyTouches::Kind::Hold, Key::KEY_SPACE, {"began 240,400", "ended 240,400"}},
        {CKeyTouches::Kind::Hold, Key::KEY_UP_ARROW, {"began 240,400", "ended 240,400"}},
        {CKeyTouches::Kind::Hold, Key::KEY_LEFT_ARROW, {}},
        {CKeyTouches::Kind::Swipe,
         Key::KEY_RIGHT_ARROW,
         {"began 240,400", "moved 400,400", "ended 400,400"}},
        {CKeyTouches::Kind::Swipe,
         Key::KEY_DOWN_ARROW,
         {"began 240,400", "moved 240,240", "ended 240,240"}},
        {CKeyTouches::Kind::Swipe, Key::KEY_SPACE, {}},
        {CKeyTouches::Kind::Sides, Key::KEY_LEFT_ARROW, {"began 120,400", "ended 120,400"}},
        {CKeyTouches::Kind::Sides, Key::KEY_RIGHT_ARROW, {"began 360,400", "ended 360,400"}},
        {CKeyTouches::Kind::None, Key::KEY_SPACE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        Recorder* recorder = screen(c.kind);
        stroke(c.key);
        EXPECT_EQ(recorder->heard, c.heard);
        director()->popScene();
        frames(1);
    }
}

TEST_F(CKeyTouchesTest, AHeldKeyHoldsTheFingerAndOtherKeysStayTheScreens) {
    Recorder* recorder = screen(CKeyTouches::Kind::Hold);
    press(Key::KEY_SPACE);
    // The finger must stay down without repeating: ten frames later there is still one "began" and
    // no "ended", which comes only with the release.
    frames(10);
    EXPECT_EQ(recorder->heard, std::vector<std::string>{"began 240,400"});
    release(Key::KEY_SPACE);
    stroke(Key::KEY_BACK);
    EXPECT_EQ(recorder->heard,
              (std::vector<std::string>{"began 240,400", "ended 240,400", "back"}));
}

TEST_F(CKeyTouchesTest, TheRunnerChangesLanesWithTheArrowKeys) {
    CSingleton<CModeTable>::getInstance()->start(CPaoKuMode::kMode, 0);
    frames(2);
    auto* runner = dynamic_cast<CPaoKuMode*>(director()->getRunningScene());
    ASSERT_TRUE(runner);
    // The strokes go one lane right, back to the start and one further left, so the starting lane
    // needs a neighbour on both sides. The frames after each stroke let the change happen before
    // the next.
    const int lane = runner->getLane();
    stroke(Key::KEY_RIGHT_ARROW);
    frames(3);
    EXPECT_EQ(runner->getLane(), lane + 1);
    stroke(Key::KEY_LEFT_ARROW);
    frames(3);
    stroke(Key::KEY_LEFT_ARROW);
    frames(3);
    EXPECT_EQ(runner->getLane(), lane - 1);
}

}  // namespace
