/*
 * Checks the single timed actions: their values half way and at the end, their reverses, blinking,
 * the exact frame on which they finish, and how they combine with each other and with custom
 * subclasses. Small reader functions turn one property of a node into text, so that one table and
 * one loop can cover positions, colours, angles and percentages alike. One frame is 0.25 s unless
 * a test sets another step, so a one-second action is half done after two frames and over after
 * four.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

// Two decimals hide small float errors, so the results can be compared as plain strings.
std::string pos(Node* n) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f,%.2f", n->getPositionX(), n->getPositionY());
    return s;
}
std::string scale(Node* n) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f,%.2f", n->getScaleX(), n->getScaleY());
    return s;
}
// The cast cuts off the fraction instead of rounding, so an angle just below a whole degree reads
// one lower.
std::string rotation(Node* n) {
    return std::to_string(static_cast<int>(n->getRotation()));
}
std::string opacity(Node* n) {
    return std::to_string(n->getOpacity());
}
std::string colour(Node* n) {
    const Color3B c = n->getColor();
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}
// The cast is unchecked, so this reader may be used only on nodes made by addNode(true).
std::string percentage(Node* n) {
    return std::to_string(static_cast<int>(static_cast<ProgressTimer*>(n)->getPercentage()));
}

class IntervalActionTest : public tftest::DirectorFixture {
  protected:
    Scene* scene = nullptr;
    void SetUp() override {
        DirectorFixture::SetUp();
        scene = runScene();
    }
    Node* addNode(bool progressTimer = false) {
        Node* n = progressTimer ? static_cast<Node*>(ProgressTimer::create(Sprite::create()))
                                : Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(IntervalActionTest, EachActionIsHalfWayAtHalfTimeAndExactAtTheEnd) {
    struct Case {
        const char* name;
        // Brings the node to its start state. It may be empty when the node's defaults will do.
        std::function<void(Node*)> setUp;
        // A factory, so the action is made only when its case runs; the frames of earlier cases
        // empty the autorelease pool.
        std::function<FiniteTimeAction*()> make;
        std::function<std::string(Node*)> read;
        std::string half, end;
        bool progressTimer = false;
    };
    // The returned function copies x and y, because the arguments of the outer call are gone by
    // the time the case runs.
    auto at = [](float x, float y) { return [=](Node* n) { n->setPosition(x, y); }; };
    // RotateTo picks the short way: from 350 to 10 it goes up through 360 to 370. From 720 the
    // full turns are dropped first, so it passes 45 on the way to 90. Fades and tints round to
    // whole steps: half of 255 is 127.5 and reads as 128.
    const Case cases[] = {
        {"MoveBy", at(10, 10),
         [] {
             // Half of the offset is (50, -20), added to the start (10, 10).
             return MoveBy::create(1, {100, -40});
         },
         pos, "60.00,-10.00", "110.00,-30.00"},
        {"MoveTo", at(0, 0),
         [] {
             return MoveTo::create(1, {100, 100});
         },
         pos, "50.00,50.00", "100.00,100.00"},
        {"JumpBy, two hops", at(0, 0),
         [] {
             // Two hops in one second put the landing between them exactly at half time, so the
             // height there is 0.
             return JumpBy::create(1, {100, 0}, 50, 2);
         },
         pos, "50.00,0.00", "100.00,0.00"},
        {"JumpTo, one hop", at(0, 0),
         [] {
             // A single hop is at its top at half time: 30 from the jump plus half of the rise of
             // 20 makes 40.
             return JumpTo::create(1, {100, 20}, 30, 1);
         },
         pos, "50.00,40.00", "100.00,20.00"},
        {"ScaleBy", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(1, 3); }, scale,
         "4.00,4.00", "6.00,6.00"},
        {"ScaleTo, per axis", nullptr, [] { return ScaleTo::create(1, 2, 0.5f); }, scale,
         "1.50,0.75", "2.00,0.50"},
        {"RotateBy", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1, 90); },
         rotation, "55", "100"},
        {"RotateTo the short way", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); }, rotation, "360", "370"},
        {"RotateTo from past a full turn", [](Node* n) { n->setRotation(720); },
         [] { return RotateTo::create(1, 90); }, rotation, "45", "90"},
        {"FadeTo", nullptr, [] { return FadeTo::create(1, 55); }, opacity, "155", "55"},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); }, opacity,
         "128", "255"},
        {"FadeOut", nullptr, [] { return FadeOut::create(1); }, opacity, "128", "0"},
        {"TintTo", nullptr, [] { return TintTo::create(1, 0, 100, 200); }, colour, "128,178,228",
         "0,100,200"},
        {"TintBy, clamped",
         [](Node* n) {
             // Blue starts at 250 and would pass 260 on its way to 270, so it is held at 255 at
             // both checks.
             n->setColor({200, 100, 250});
         },
         [] { return TintBy::create(1, -100, 50, 20); }, colour, "150,125,255", "100,150,255"},
        {"DelayTime", at(5, 5), [] { return DelayTime::create(1); }, pos, "5.00,5.00", "5.00,5.00"},
        {"ProgressTo", [](Node* n) { static_cast<ProgressTimer*>(n)->setPercentage(20); },
         [] { return ProgressTo::create(1, 100); }, percentage, "60", "100", true},
        {"ProgressFromTo", nullptr, [] { return ProgressFromTo::create(1, 100, 0); }, percentage,
         "50", "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode(c.progressTimer);
        if (c.setUp) c.setUp(n);
        FiniteTimeAction* action = c.make();
        EXPECT_FLOAT_EQ(action->getDuration(), 1.f);
        n->runAction(action);
        frames(2);
        EXPECT_EQ(c.read(n), c.half);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        frames(2);
        EXPECT_EQ(c.read(n), c.end);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // One frame beyond the end shows that a finished action no longer changes the node.
        frames(1);
        EXPECT_EQ(c.read(n), c.end);
    }
}

TEST_F(IntervalActionTest, ReversesUndoTheirAction) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<std::string(Node*)> read;
    };
    // Each action lasts 0.5 s, so two frames reach the far point and two more bring the node back.
    const Case cases[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(0.5f, {30, -20});
         },
         pos},
        {"JumpBy",
         [] {
             return JumpBy::create(0.5f, {30, 0}, 20, 3);
         },
         pos},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 4, 0.5f); }, scale},
        {"RotateBy", [] { return RotateBy::create(0.5f, -45); }, rotation},
        {"TintBy", [] { return TintBy::create(0.5f, -60, -30, 0); }, colour},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, opacity},
        {"EaseIn",
         [] {
             return EaseIn::create(MoveBy::create(0.5f, {8, 8}), 3);
         },
         pos},
        {"Sequence",
         [] {
             return Sequence::create(MoveBy::create(0.25f, {5, 0}), RotateBy::create(0.25f, 30),
                                     nullptr);
         },
         [](Node* n) { return pos(n) + " " + rotation(n); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        const std::string before = c.read(n);
        FiniteTimeAction* action = c.make();
        // Asked for before the action has run, so the reverse cannot rely on a start state
        // recorded from a node.
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(back, nullptr);
        n->runAction(Sequence::create(action, back, nullptr));
        frames(2);
        // Without this check an action that did nothing would pass as perfectly reversed.
        EXPECT_NE(c.read(n), before);
        frames(2);
        EXPECT_EQ(c.read(n), before);
    }
    // Absolute actions have no way back.
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
}

TEST_F(IntervalActionTest, BlinkHidesThenShowsEachSliceAndRestoresTheVisibility) {
    // 1/16 s is exact in binary, so sixteen frames add up to one second without rounding and the
    // phase borders fall on known frames.
    director()->setFixedDeltaTime(0.0625f);
    Node* n = addNode();
    n->runAction(Blink::create(1, 2));
    std::string seen;
    for (int i = 0; i < 17; ++i) {
        frames(1);
        seen += n->isVisible() ? '1' : '0';
    }
    // Slices of 0.5 s: hidden for the first half of each, visible at the end.
    EXPECT_EQ(seen, "00011110000111111");

    // Stopped in a hidden phase, it gives back the visibility it found.
    Node* hidden = addNode();
    // Four blinks make slices of 0.25 s, so the first frame, at 0.0625 s, lies in the hidden half.
    Action* blink = hidden->runAction(Blink::create(1, 4));
    frames(1);
    EXPECT_FALSE(hidden->isVisible());
    hidden->stopAction(blink);
    EXPECT_TRUE(hidden->isVisible());
}

TEST_F(IntervalActionTest, ADurationEndsOnItsFrameUnderOddStepsAndUnderATimeScale) {
    struct Case {
        float step, timeScale;
        // The frames needed for one second of scaled time: steps of 0.1 s at half speed need 20.
        int frames;
    };
    // Steps such as 1/60 are not exact in a float, so their sum may miss one second by a little.
    // The action must still end on the expected frame, neither one earlier nor one later.
    for (const Case& c : {Case{1.f / 60.f, 1.f, 60}, Case{0.016667f, 1.f, 60},
                          Case{1.f / 60.f, 2.f, 30}, Case{0.1f, 0.5f, 20}}) {
        SCOPED_TRACE(std::to_string(c.step) + " x" + std::to_string(c.timeScale));
        director()->setFixedDeltaTime(c.step);
        scheduler()->setTimeScale(c.timeScale);
        Node* n = addNode();
        n->runAction(MoveBy::create(1, {120, 0}));
        frames(c.frames - 1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        EXPECT_LT(n->getPositionX(), 120.f);
        frames(1);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        // The move lands on its full distance, whatever the rounding of the summed steps.
        EXPECT_FLOAT_EQ(n->getPositionX(), 120.f);
    }
}

TEST_F(IntervalActionTest, MovesAddUpWithEachOtherAndWithGameCode) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1, {100, 0}));
    n->runAction(MoveBy::create(1, {0, 100}));
    frames(2);
    n->setPositionX(n->getPositionX() + 1000);  // moved by game code meanwhile
    frames(2);
    // x is 50 + 1000 + 50. This works only if each move adds its change to the current position;
    // one that wrote start plus offset would wipe out the other move and the jump.
    EXPECT_EQ(pos(n), "1100.00,100.00");
}

// A custom action, built the way game code builds one: subclass, update(t), clone().
class Swing : public ActionInterval {
  public:
    // The new object goes to the autorelease pool, so a caller does not own the result and must
    // run or retain it to keep it.
    static Swing* create(float duration, float degrees) {
        auto* swing = new Swing();
        swing->initWithDuration(duration);
        swing->m_degrees = degrees;
        swing->autorelease();
        return swing;
    }
    // Copies the settings but no progress. The narrower return type spares callers a cast.
    Swing* clone() const override { return create(m_duration, m_degrees); }
    // A curve that is 0 at both ends and peaks at half time: 40 * 0.5 * 0.5 * 4 = 40.
    void update(float t) override { getTarget()->setRotation(m_degrees * t * (1.f - t) * 4.f); }

  private:
    float m_degrees = 0.f;
};

TEST_F(IntervalActionTest, CustomSubclassesRunAloneAndInsideCompositions) {
    Node* n = addNode();
    n->runAction(Swing::create(1, 40));
    frames(2);
    EXPECT_EQ(rotation(n), "40");
    frames(2);
    EXPECT_EQ(rotation(n), "0");
    // Swing does not override reverse(), and the inherited one gives null.
    EXPECT_EQ(Swing::create(1, 40)->reverse(), nullptr);

    Node* m = addNode();
    Swing* swing = Swing::create(0.5f, 20);
    // The original is only a template and never runs. A lap is 0.5 s of swing plus 0.5 s of move,
    // so two laps take eight frames.
    m->runAction(
        Repeat::create(Sequence::create(swing->clone(), MoveBy::create(0.5f, {1, 0}), nullptr), 2));
    frames(1);
    EXPECT_EQ(rotation(m), "20");
    frames(7);
    EXPECT_EQ(pos(m), "2.00,0.00");
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
}

}  // namespace
