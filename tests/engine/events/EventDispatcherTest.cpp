/*
 * Feeds keys, tilt samples, custom events and notifications in by hand and checks who heard them
 * and in what order. Handlers mostly append strings to a log, and take() hands that log over and
 * empties it, so each expectation covers just what happened since the one before. Listeners bound
 * to a node depend on that node's state and its scene, while those with a fixed priority do not.
 * The notification test works on a shared instance and so removes its observers at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventAcceleration.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/NotificationCenter.h"
#include "support/DirectorFixture.h"

using namespace tf;
using Key = EventKeyboard::KeyCode;

namespace {

class EventDispatcherTest : public tftest::DirectorFixture {
  protected:
    std::vector<std::string> log;
    // The exchange leaves an empty log behind, ready for the next step.
    std::vector<std::string> take() { return std::exchange(log, {}); }

    // Back and menu act on release only, the way the game's scenes listen.
    EventListenerKeyboard* keysOn(Node* node, const std::string& who) {
        auto* keys = EventListenerKeyboard::create();
        // The name is captured by value because the handler outlives this call.
        keys->onKeyReleased = [this, who](Key code, Event*) {
            if (code == Key::KEY_BACK) log.push_back(who + " back");
            if (code == Key::KEY_MENU) log.push_back(who + " menu");
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
        return keys;
    }
    static void press(Key code) {
        dispatcher()->handleKeyPressed(code);
        dispatcher()->handleKeyReleased(code);
    }
};

TEST_F(EventDispatcherTest, BackAndMenuActOnceOnReleaseInTheRunningSceneOnly) {
    Scene* menu = runScene();
    keysOn(menu, "menu");
    dispatcher()->handleKeyPressed(Key::KEY_BACK);
    EXPECT_TRUE(take().empty());  // held: nothing yet
    dispatcher()->handleKeyReleased(Key::KEY_BACK);
    EXPECT_EQ(take(), std::vector<std::string>{"menu back"});
    press(Key::KEY_MENU);
    // KEY_A matches neither branch in keysOn, so it adds nothing to the log.
    press(Key::KEY_A);
    EXPECT_EQ(take(), std::vector<std::string>{"menu menu"});

    // A pushed scene takes the keys; the covered one hears nothing.
    Scene* game = Scene::create();
    director()->pushScene(game);
    // A frame runs after the push, before any key is sent to the new scene.
    frames(1);
    keysOn(game, "game");
    press(Key::KEY_BACK);
    EXPECT_EQ(take(), std::vector<std::string>{"game back"});

    // A listener that a release handler registers does not hear that same release.
    auto* popper = EventListenerKeyboard::create();
    // This handler adds "late" while the release is still being delivered; only "popper" and "game
    // back" may appear for it.
    popper->onKeyReleased = [&](Key, Event*) {
        log.push_back("popper");
        keysOn(game, "late");
    };
    // A negative priority runs ahead of listeners bound to nodes, so "late" is registered before
    // the scene's own listener has its turn.
    dispatcher()->addEventListenerWithFixedPriority(popper, -1);
    press(Key::KEY_BACK);
    EXPECT_EQ(take(), (std::vector<std::string>{"popper", "game back"}));
}

TEST_F(EventDispatcherTest, AccelerationAndCustomEventsReachTheirListeners) {
    runScene();
    std::vector<double> xs;
    auto* tilt = EventListenerAcceleration::create(
        [&](Acceleration* a, Event*) { xs.push_back(a->x + a->y + a->z + a->timestamp); });
    dispatcher()->addEventListenerWithFixedPriority(tilt, 1);
    dispatcher()->handleAcceleration({0.5, -0.25, 1.0, 2.0});
    EXPECT_EQ(xs, std::vector<double>{3.25});

    // Handlers get the address of this int and must cast it back to the same type; it has to live
    // through each dispatch.
    int payload = 42;
    dispatcher()->addCustomEventListener("score", [&](EventCustom* e) {
        log.push_back("score " + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    // Registered second but heard first, as its priority of 0 comes before that of the listener
    // added above.
    auto* early = EventListenerCustom::create("score", [&](EventCustom* e) {
        log.push_back("early " + e->getEventName());
        e->stopPropagation();
    });
    dispatcher()->addEventListenerWithFixedPriority(early, 0);
    dispatcher()->dispatchCustomEvent("score", &payload);
    EXPECT_EQ(take(), std::vector<std::string>{"early score"});  // stopped before the other
    dispatcher()->removeEventListener(early);
    dispatcher()->dispatchCustomEvent("score", &payload);
    // The name selects the listeners, so "other" reaches none and the log gets a single entry.
    dispatcher()->dispatchCustomEvent("other", &payload);
    EXPECT_EQ(take(), std::vector<std::string>{"score 42"});
    dispatcher()->removeCustomEventListeners("score");
    dispatcher()->dispatchCustomEvent("score", &payload);
    EXPECT_TRUE(take().empty());

    // While disabled the dispatcher delivers nothing.
    dispatcher()->setEnabled(false);
    dispatcher()->handleAcceleration({1, 1, 1, 1});
    dispatcher()->setEnabled(true);
    // The ignored sample would have appended a second value, 4.
    EXPECT_EQ(xs.size(), 1u);
}

TEST_F(EventDispatcherTest, KeyListenersPauseWithTheirNode) {
    Scene* scene = runScene();
    Node* panel = Node::create();
    scene->addChild(panel);
    keysOn(panel, "panel");
    // Pausing the panel alone is enough; the scene around it keeps running.
    panel->pause();
    press(Key::KEY_BACK);
    EXPECT_TRUE(take().empty());
    panel->resume();
    press(Key::KEY_BACK);
    EXPECT_EQ(take(), std::vector<std::string>{"panel back"});
    // Recursive removal reaches the listeners of descendants.
    Node* child = Node::create();
    panel->addChild(child);
    keysOn(child, "child");
    // The flag extends the removal to children. The key press below shows that the panel's own
    // listener has gone as well.
    dispatcher()->removeEventListenersForTarget(panel, true);
    EXPECT_FALSE(dispatcher()->hasEventListeners(child));
    press(Key::KEY_BACK);
    EXPECT_TRUE(take().empty());
}

TEST(NotificationCenterTest, ObserversHearTheirNameAndMayLeaveWhilePosted) {
    struct Observer : Ref {};
    auto* center = NotificationCenter::getInstance();
    RefPtr<Observer> a = new Observer, b = new Observer, sender = new Observer;
    // A new Ref starts with one reference and RefPtr adds its own, so these releases leave the
    // smart pointers as sole owners.
    a->release();
    b->release();
    sender->release();
    std::vector<std::string> log;
    center->addObserver(
        a,
        [&](Ref*) {
            log.push_back("a");
            // Observer b has not been reached yet in this post, so its removal must take effect at
            // once and "b" is never logged.
            center->removeObserver(b, "resumeMusic");
            // Registering a again under the same name replaces its handler. The new one misses the
            // current post, and the next post logs "a2" without another "a".
            center->addObserver(
                a, [&](Ref*) { log.push_back("a2"); }, "resumeMusic");
        },
        "resumeMusic");
    center->addObserver(
        b, [&](Ref*) { log.push_back("b"); }, "resumeMusic");
    // With a sender given, the observer hears posts from that object only, so the one from a is
    // skipped.
    center->addObserver(
        b, [&](Ref* o) { log.push_back(o == sender ? "from sender" : "?"); }, "fromSender", sender);
    center->postNotification("resumeMusic");
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    center->postNotification("resumeMusic");
    center->postNotification("fromSender", a);  // not the sender it waits for
    center->postNotification("fromSender", sender);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a2", "from sender"}));
    EXPECT_TRUE(center->hasObserver(a, "resumeMusic"));
    // The handlers hold references to this test's locals, so they must leave the shared center
    // before the function returns.
    center->removeAllObservers(a);
    center->removeAllObservers(b);
    EXPECT_FALSE(center->hasObserver(a, "resumeMusic"));
}

}  // namespace
