/*
 * Checks the actions that hold other actions: sequences, spawns, counted and endless repeats, and
 * easings. A test adds a node to the running scene, starts an action on it and steps the Director,
 * then reads the node's state and what the callbacks recorded. One frame is 0.25 s, and several
 * durations end between two frames on purpose, so that time left over by one inner action shows up
 * in the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

class CompositeActionTest : public tftest::DirectorFixture {
  protected:
    Scene* scene = nullptr;
    // What the callbacks from note() wrote, in the order they ran.
    std::vector<std::string> log;
    void SetUp() override {
        DirectorFixture::SetUp();
        scene = runScene();
    }
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // The text is copied into the callback, but the log is reached through the fixture, so the
    // action must not outlive the test.
    CallFunc* note(const std::string& what) {
        return CallFunc::create([this, what] { log.push_back(what); });
    }
};

TEST_F(CompositeActionTest, SequenceCarriesLeftOverTimeAndRunsReachedCallsInTheirFrame) {
    Node* n = addNode();
    n->runAction(Sequence::create(MoveBy::create(0.3f, {30, 0}), note("between"),
                                  MoveBy::create(0.3f, {0, 30}), note("end"), nullptr));
    frames(1);
    // 0.25 s of a 0.3 s move over 30: 30 * 0.25 / 0.3 = 25.
    EXPECT_FLOAT_EQ(n->getPositionX(), 25.f);
    EXPECT_TRUE(log.empty());
    frames(1);  // 0.5 s: the first move is over and 0.2 s of the second has run
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.f);
    EXPECT_NEAR(n->getPositionY(), 20.f, 1e-3f);
    EXPECT_EQ(log, std::vector<std::string>{"between"});
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"between", "end"}));
    EXPECT_FLOAT_EQ(n->getPositionY(), 30.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // Instant actions only: all of them on the first frame.
    Node* m = addNode();
    // Show makes the node visible again and the toggle then hides it, so the hidden state below
    // proves that the last two ran in this order.
    m->runAction(Sequence::create(Place::create({7, 8}), Hide::create(), note("a"), Show::create(),
                                  ToggleVisibility::create(), note("b"), nullptr));
    frames(1);
    EXPECT_EQ(m->getPosition(), Vec2(7, 8));
    EXPECT_FALSE(m->isVisible());
    EXPECT_EQ(log.back(), "b");
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
    // An empty list gives null, not an action that ends at once.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
}

TEST_F(CompositeActionTest, SpawnRunsTogetherForTheLongestDuration) {
    Node* n = addNode();
    // The parts last 1, 0.5 and 0.75 s, so the longest sets the duration, and the shorter ones
    // must hold their end state while the move goes on.
    auto* spawn =
        Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90),
                      Sequence::create(DelayTime::create(0.75f), note("late"), nullptr), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.f);
    n->runAction(spawn);
    frames(2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50.f);
    EXPECT_FLOAT_EQ(n->getRotation(), 90.f);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"late"});
    frames(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    // The callback ran at 0.75 s and must not run again when the whole spawn finishes.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(CompositeActionTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Node* n = addNode();
    auto* repeat =
        Repeat::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), note("lap"), nullptr), 3);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    n->runAction(repeat);
    frames(3);
    // 0.75 s is one full lap of 10 plus half of the second lap, 5.
    EXPECT_FLOAT_EQ(n->getPositionX(), 15.f);
    EXPECT_EQ(log.size(), 1u);
    frames(3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30.f);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);

    // Instant actions repeat within one frame.
    int calls = 0;
    addNode()->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    frames(1);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
}

TEST_F(CompositeActionTest, RepeatForeverCarriesOvershootIntoTheNextRun) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(MoveBy::create(0.3f, {30, 0})));
    frames(3);  // 0.75 s = two and a half runs
    // 2.5 runs of 30 make 75. If the overshoot were dropped, the second frame would stop at 30 and
    // the third would reach only 55.
    EXPECT_NEAR(n->getPositionX(), 75.f, 1e-3f);
    int laps = 0;
    Node* m = addNode();
    m->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++laps; }), nullptr)));
    frames(40);  // 10 s
    EXPECT_EQ(laps, 20);
    // An endless repeat has no end of its own, so it still counts as running after 10 s.
    EXPECT_EQ(m->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

TEST_F(CompositeActionTest, RepeatForeverStepsAHugeFrameInBoundedTime) {
    int laps = 0;
    Node* n = addNode();
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.001f), CallFunc::create([&] { ++laps; }), nullptr)));
    // This frame would hold 1e11 runs of 1 ms, and stepping through them one by one would hang the
    // game. The manager is called directly so that exactly this step arrives.
    n->getActionManager()->update(1e8f);
    EXPECT_GE(laps, 1);
    EXPECT_LE(laps, 100);
    laps = 0;
    n->getActionManager()->update(0.0105f);
    // Normal stepping must work again after the huge frame: 10.5 ms hold ten runs, give or take
    // one for the time carried over.
    EXPECT_NEAR(laps, 10, 1);
}

TEST_F(CompositeActionTest, EasingReshapesTimeByItsRate) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        // Expected x after 0.25, 0.5 and 0.75 s of a one-second move over 100, which is 100 times
        // the eased time.
        float at25, at50, at75;
    };
    const float kPi = 3.14159265f;
    // EaseIn raises the time to the rate, so 0.25 squared gives 6.25. EaseOut uses the inverse
    // power, so 0.5 gives 70.71. EaseInOut applies the power to each half: 0.5 * (2 * 0.25)^2
    // gives 12.5.
    const Case cases[] = {
        {"EaseIn rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 6.25f, 25.f,
         56.25f},
        {"EaseIn rate 0.8", [](ActionInterval* a) { return EaseIn::create(a, 0.8f); },
         100 * std::pow(0.25f, 0.8f), 100 * std::pow(0.5f, 0.8f), 100 * std::pow(0.75f, 0.8f)},
        {"EaseOut rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 50.f, 70.7107f,
         86.6025f},
        {"EaseInOut rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 12.5f, 50.f,
         87.5f},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); },
         100 * (1 - std::cos(kPi / 8)), 100 * (1 - std::cos(kPi / 4)),
         100 * (1 - std::cos(3 * kPi / 8))},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); },
         100 * std::sin(kPi / 8), 100 * std::sin(kPi / 4), 100 * std::sin(3 * kPi / 8)},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); },
         50 * (1 - std::cos(kPi / 4)), 50.f, 50 * (1 - std::cos(3 * kPi / 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        ActionInterval* eased = c.wrap(MoveBy::create(1, {100, 0}));
        EXPECT_FLOAT_EQ(eased->getDuration(), 1.f);
        // A copy eases the same way.
        Node* twin = addNode();
        // Copied before the original starts, then run beside it on another node, so any state the
        // two shared would spoil the positions.
        twin->runAction(eased->clone());
        n->runAction(eased);
        for (float expected : {c.at25, c.at50, c.at75}) {
            frames(1);
            EXPECT_NEAR(n->getPositionX(), expected, 1e-2f);
            EXPECT_NEAR(twin->getPositionX(), expected, 1e-2f);
        }
        frames(1);
        EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    // The rate is no default here, so a clone that lost it would be noticed.
    EXPECT_FLOAT_EQ(EaseIn::create(MoveBy::create(1, {1, 1}), 4)->clone()->getRate(), 4.f);
}

}  // namespace
