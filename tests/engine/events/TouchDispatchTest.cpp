/*
 * Sends finger events through the dispatcher and checks which touch listeners hear them and in
 * what order. Fixed negative priorities come first, then listeners bound to nodes from the topmost
 * drawn node down, then positive priorities, and the all-at-once listeners last. A one-by-one
 * listener claims a touch by returning true from its began handler; after that it gets the touch's
 * moves and its end or cancel. Helpers build squares, attach logging listeners and tap, while
 * take() returns the log and empties it between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

// Overlapping squares whose one-by-one listeners claim touches inside them and log every call.
class TouchDispatchTest : public tftest::DirectorFixture {
  protected:
    Scene* scene = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        // The base fixture must be ready before its runScene is used.
        DirectorFixture::SetUp();
        scene = runScene();
    }
    Node* square(Node* parent, const std::string& name, float x, float y, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        // A plain node's position is its lower-left corner, so a square at (50, 50) covers 50..150
        // each way.
        n->setContentSize({100, 100});
        n->setPosition(x, y);
        parent->addChild(n, z);
        return n;
    }
    EventListenerTouchOneByOne* listen(Node* n, bool swallow, const std::string& name = {}) {
        auto* l = EventListenerTouchOneByOne::create();
        // A separate name tells two listeners on the same node apart in the log.
        const std::string who = name.empty() ? n->getName() : name;
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, n, who](Touch* t, Event*) {
            // The touch is converted to the node's own space, so the rectangle starts at zero
            // wherever the node or its parents stand.
            const bool inside =
                Rect(Vec2::ZERO, n->getContentSize()).containsPoint(n->convertTouchToNodeSpace(t));
            log.push_back(who + (inside ? " began" : " passed"));
            // Returning true claims the touch. After "passed" the listener hears nothing more of
            // this finger.
            return inside;
        };
        l->onTouchMoved = [this, who](Touch*, Event*) { log.push_back(who + " moved"); };
        l->onTouchEnded = [this, who](Touch*, Event*) { log.push_back(who + " ended"); };
        l->onTouchCancelled = [this, who](Touch*, Event*) { log.push_back(who + " cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    void tap(float x, float y, int id = 0) {
        // Both halves use the same id, which is how the end finds the listeners that claimed the
        // beginning.
        dispatcher()->handleTouchBegan(id, {x, y});
        dispatcher()->handleTouchEnded(id, {x, y});
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST_F(TouchDispatchTest, TheNodeDrawnOnTopHearsFirstAndSwallowingStopsTheRest) {
    Node* back = square(scene, "back", 0, 0);
    Node* front = square(scene, "front", 50, 50);      // added later: drawn over back
    Node* under = square(scene, "under", 25, 25, -1);  // negative z: drawn under both
    // Listeners are registered in a different order from the one expected below, so the result can
    // only come from the drawing order.
    listen(under, false);
    listen(back, false);
    listen(front, true);

    tap(75, 75);  // inside all three: front swallows
    EXPECT_EQ(take(), (std::vector<std::string>{"front began", "front ended"}));
    tap(30, 30);  // outside front: back and under both claim, back first
    EXPECT_EQ(take(), (std::vector<std::string>{"front passed", "back began", "under began",
                                                "back ended", "under ended"}));

    // Raising back's z-order puts it on top.
    back->setLocalZOrder(5);
    // Back now hears first but does not swallow, so front still gets its turn. Front does swallow,
    // which is why under is absent.
    tap(75, 75);
    EXPECT_EQ(take(),
              (std::vector<std::string>{"back began", "front began", "back ended", "front ended"}));
}

TEST_F(TouchDispatchTest, ChildrenOverTheirParentAndLaterBranchesOverEarlierOnes) {
    Node* left = square(scene, "left", 0, 0);
    Node* leftChild = square(left, "leftChild", 0, 0);
    Node* leftBelow = square(left, "leftBelow", 0, 0, -1);
    Node* right = square(scene, "right", 0, 0);
    // The four squares share the same area, so the hearing order is the drawing order reversed:
    // leftBelow, left, leftChild and right are drawn in that sequence.
    for (Node* n : {left, leftChild, leftBelow, right}) listen(n, false);
    dispatcher()->handleTouchBegan(0, {10, 10});
    EXPECT_EQ(take(), (std::vector<std::string>{"right began", "leftChild began", "left began",
                                                "leftBelow began"}));
    // Moves and the end reach only the listeners that claimed the touch, in the same order.
    dispatcher()->handleTouchMoved(0, {500, 500});
    // The finger is now far outside the squares, but a claim lasts until the touch ends, so all
    // four still hear it.
    EXPECT_EQ(take().size(), 4u);
    dispatcher()->handleTouchEnded(0, {500, 500});
    EXPECT_EQ(take(), (std::vector<std::string>{"right ended", "leftChild ended", "left ended",
                                                "leftBelow ended"}));
    // Two listeners of one node hear in the order they were registered.
    listen(right, false, "right2");
    tap(10, 10);
    // Entry 0 is "right began"; the listener added second to the same node comes next, ahead of
    // the left branch.
    EXPECT_EQ(take()[1], "right2 began");
}

TEST_F(TouchDispatchTest, FixedPrioritiesAroundTheSceneGraphAndAllAtOnceListeners) {
    Node* n = square(scene, "node", 0, 0);
    listen(n, false);
    auto fixed = [&](int priority, const std::string& name) {
        auto* l = EventListenerTouchOneByOne::create();
        // Claims a touch wherever it lands. With no other handlers set, it logs nothing when that
        // touch moves, ends or is cancelled.
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            return true;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
        return l;
    };
    // Added from highest to lowest, so hearing them lowest first proves that the priority decides
    // and not the registration.
    fixed(1, "plus1");
    fixed(-1, "minus1");
    fixed(-5, "minus5");
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [this](const std::vector<Touch*>& touches, Event*) {
        log.push_back("all " + std::to_string(touches.size()));
    };
    // Priority 0 does not lift it above "plus1": all-at-once listeners come after the one-by-one
    // kind.
    dispatcher()->addEventListenerWithFixedPriority(all, 0);
    dispatcher()->handleTouchBegan(0, {10, 10});
    EXPECT_EQ(take(),
              (std::vector<std::string>{"minus5", "minus1", "node began", "plus1", "all 1"}));
    dispatcher()->handleTouchCancelled(0, {10, 10});
    // The fixed listeners claimed this touch as well, but only the node's listener has a cancel
    // handler.
    EXPECT_EQ(take(), std::vector<std::string>{"node cancelled"});

    // A swallowed touch reaches no all-at-once listener.
    fixed(-10, "")->setSwallowTouches(true);
    dispatcher()->handleTouchBegan(1, {10, 10});
    // At priority -10 it comes before the other listeners, so a single entry shows that nothing
    // after it was called.
    EXPECT_EQ(take(), std::vector<std::string>{""});
}

TEST_F(TouchDispatchTest, SeveralFingersAreTrackedApart) {
    Node* a = square(scene, "a", 0, 0);
    Node* b = square(scene, "b", 200, 0);
    listen(a, true);
    listen(b, true);
    std::vector<Vec2> deltas;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesMoved = [&](const std::vector<Touch*>& touches, Event*) {
        // A delta is the finger's step since its previous position.
        for (Touch* t : touches) deltas.push_back(t->getDelta());
    };
    dispatcher()->addEventListenerWithFixedPriority(all, 1);
    dispatcher()->handleTouchBegan(0, {10, 10});
    dispatcher()->handleTouchBegan(1, {210, 10});
    dispatcher()->handleTouchBegan(2, {400, 400});  // nobody's
    // The finger that nobody claimed is tracked too.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 3u);
    take();
    dispatcher()->handleTouchEnded(1, {220, 10});
    dispatcher()->handleTouchMoved(0, {15, 12});
    dispatcher()->handleTouchMoved(2, {401, 400});
    dispatcher()->handleTouchEnded(0, {15, 12});
    EXPECT_EQ(take(), (std::vector<std::string>{"b ended", "a moved", "a ended"}));
    // Finger 0's move is swallowed by a, so only the unclaimed finger 2 arrives here, with 401 -
    // 400 = 1 on x.
    EXPECT_EQ(deltas, std::vector<Vec2>{Vec2(1, 0)});
    // An end or move for a finger that never began is ignored; a finger beginning twice
    // cancels its first touch.
    dispatcher()->handleTouchEnded(7, {0, 0});
    dispatcher()->handleTouchBegan(3, {10, 10});
    dispatcher()->handleTouchBegan(3, {20, 20});
    // Finger 7 leaves no entry. For finger 3, b is asked first because it is drawn later; the
    // second beginning cancels a's claim and then runs as a new touch.
    EXPECT_EQ(take(), (std::vector<std::string>{"b passed", "a began", "a cancelled", "b passed",
                                                "a began"}));
}

TEST_F(TouchDispatchTest, ListenersFollowTheirNodePausedHiddenOrGone) {
    Node* n = square(scene, "n", 0, 0);
    // Holding the listener lets the test ask for its state after the node has been freed.
    RefPtr<EventListenerTouchOneByOne> l = listen(n, false);
    n->pause();
    tap(10, 10);
    n->resume();
    tap(10, 10);
    // Just one pair of entries: the tap sent while paused was dropped and is not delivered later.
    EXPECT_EQ(take(), (std::vector<std::string>{"n began", "n ended"}));

    // Out of the scene, nothing; back in, heard again.
    RefPtr<Node> keep = n;
    // Passing false skips the cleanup, so the listener stays attached and works again once the
    // node is back.
    n->removeFromParentAndCleanup(false);
    tap(10, 10);
    EXPECT_TRUE(take().empty());
    scene->addChild(n);
    tap(10, 10);
    EXPECT_EQ(take().size(), 2u);

    // Listeners added to a paused node wait for it to resume.
    Node* m = square(scene, "m", 300, 300);
    m->pause();
    listen(m, false);
    tap(310, 310);
    EXPECT_EQ(take(), std::vector<std::string>{"n passed"});
    m->resume();
    tap(310, 310);
    // The newer square m is drawn over n and asked first. It does not swallow, so n is still asked
    // and declines.
    EXPECT_EQ(take(), (std::vector<std::string>{"m began", "n passed", "m ended"}));
    // Otherwise m would log "m passed" for the taps below and the log would not be empty.
    dispatcher()->removeEventListenersForTarget(m);

    // A disabled listener stays registered but hears nothing; a freed node takes its listeners.
    l->setEnabled(false);
    tap(10, 10);
    EXPECT_TRUE(take().empty());
    l->setEnabled(true);
    // The extra reference has to go first; then leaving the scene frees the node.
    keep = nullptr;
    n->removeFromParent();
    frames(1);
    EXPECT_FALSE(l->isRegistered());
    tap(10, 10);
    EXPECT_TRUE(take().empty());
}

TEST_F(TouchDispatchTest, ListenersAddedOrRemovedDuringADispatch) {
    Node* top = square(scene, "top", 0, 0);
    Node* bottom = square(scene, "bottom", 0, 0, -1);
    EventListenerTouchOneByOne* bottomListener = listen(bottom, false);
    auto* remover = EventListenerTouchOneByOne::create();
    // Declared before the handler, which stores the new listener here for the removal further
    // down.
    EventListenerTouchOneByOne* added = nullptr;
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("remover");
        // Removes the one below and itself, and registers a new one on top.
        dispatcher()->removeEventListener(bottomListener);
        // The handler goes on using its captures after this line, so the dispatcher must keep a
        // removed listener alive until the call returns.
        dispatcher()->removeEventListener(remover);
        added = listen(top, false, "added");
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(remover, top);
    tap(10, 10);
    // The bottom listener was removed before its turn, and the new one on top was added too late
    // for this touch.
    EXPECT_EQ(take(), std::vector<std::string>{"remover"});
    tap(10, 10);
    EXPECT_EQ(take(), (std::vector<std::string>{"added began", "added ended"}));

    // Removed and registered again within one dispatch: it misses that event and hears each
    // later one once.
    dispatcher()->removeEventListener(added);
    int heard = 0;
    auto* again = EventListenerTouchOneByOne::create();
    again->onTouchBegan = [&](Touch*, Event*) {
        ++heard;
        // Declining each touch means that only beginnings are counted.
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(again, bottom);
    auto* juggler = EventListenerTouchOneByOne::create();
    juggler->onTouchBegan = [&](Touch*, Event*) {
        // The juggler sits on the upper node and so runs before this listener's turn in the same
        // dispatch.
        dispatcher()->removeEventListener(again);
        dispatcher()->addEventListenerWithSceneGraphPriority(again, bottom);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(juggler, top);
    tap(10, 10);
    EXPECT_EQ(heard, 0);
    // Without its handler the juggler no longer interferes. A count of 1 then shows that
    // registering again left one entry and not two.
    juggler->onTouchBegan = nullptr;
    tap(10, 10);
    EXPECT_EQ(heard, 1);
}

}  // namespace
