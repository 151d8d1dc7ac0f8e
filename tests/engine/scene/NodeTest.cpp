/*
 * Exercises the scene node through its public calls: geometry, child order and lookup, ownership,
 * lifecycle, colour cascades and timers. Lifecycle tests build trees of nodes that write each call
 * into a log owned by the fixture, and compare that log with the exact sequence expected. Tests
 * that depend on time or on the autorelease pool step the director with frames(), whose fixed step
 * makes the totals exact. Nodes come from create() autoreleased, so a test that needs one after a
 * frame has passed must hold it in a RefPtr or keep it in a tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

using Log = std::vector<std::string>;

// A node that logs its lifecycle calls.
class LoggingNode : public Node {
  public:
    // The new node starts with one reference, which autorelease() hands to the pool; unless
    // something retains it, it dies when the pool next drains.
    static LoggingNode* create(const std::string& name, Log& log) {
        auto* node = new LoggingNode(name, log);
        node->init();
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // Logged before the base call, because the base passes the event on to the children: that
        // puts "p.enter" ahead of "c.enter". The other overrides keep the same order.
        m_log.push_back(m_tagName + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_log.push_back(m_tagName + ".entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_log.push_back(m_tagName + ".leaving");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        m_log.push_back(m_tagName + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        m_log.push_back(m_tagName + ".cleanup");
        Node::cleanup();
    }
    ~LoggingNode() override { m_log.push_back(m_tagName + ".deleted"); }

  private:
    // Only a reference to the log is kept, and the destructor still writes to it, so the log must
    // outlive the node.
    LoggingNode(std::string name, Log& log) : m_tagName(std::move(name)), m_log(log) {}
    std::string m_tagName;
    Log& m_log;
};

::testing::AssertionResult near(const Vec2& a, const Vec2& b, float tolerance = 1e-3f) {
    // Each axis is checked on its own, and a difference equal to the tolerance still passes.
    if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
}

::testing::AssertionResult near(const Rect& a, const Rect& b) {
    auto r = near(a.origin, b.origin);
    // A wrong origin is reported first; the sizes are compared only once the origins agree.
    if (!r) return r;
    return near(Vec2{a.size.width, a.size.height}, Vec2{b.size.width, b.size.height});
}

class NodeTest : public tftest::DirectorFixture {
  protected:
    Log log;
    // Empties the log as it returns it, so each check sees just the events since the last take().
    Log take() { return std::exchange(log, {}); }
    static Node* box(float w, float h, const Vec2& anchor = Vec2::ANCHOR_MIDDLE) {
        Node* n = Node::create();
        n->setContentSize({w, h});
        n->setAnchorPoint(anchor);
        return n;
    }
};

TEST_F(NodeTest, TransformsPlaceTheAnchorAtThePositionAndTurnClockwise) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Vec2 local;     // a point in the 100 x 50 node
        Vec2 inParent;  // where it lands; the node sits at (200, 300)
    };
    // Points are taken relative to the anchor, scaled, turned, then moved to the position. In the
    // last row (10, 5) scales to (20, 5), a quarter turn anticlockwise makes it (-5, 20), and
    // adding (200, 300) gives (195, 320).
    const Case cases[] = {
        {"corner anchor", {0.f, 0.f}, 1.f, 1.f, 0.f, {0.f, 0.f}, {200.f, 300.f}},
        {"centre anchor", {0.5f, 0.5f}, 1.f, 1.f, 0.f, {0.f, 0.f}, {150.f, 275.f}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2.f, 3.f, 0.f, {100.f, 50.f}, {300.f, 375.f}},
        {"quarter turn clockwise", {0.f, 0.f}, 1.f, 1.f, 90.f, {10.f, 0.f}, {200.f, 290.f}},
        {"turned about the centre", {0.5f, 0.5f}, 1.f, 1.f, 180.f, {0.f, 0.f}, {250.f, 325.f}},
        {"turned and scaled", {0.f, 0.f}, 2.f, 1.f, -90.f, {10.f, 5.f}, {195.f, 320.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = box(100.f, 50.f, c.anchor);
        n->setPosition(200.f, 300.f);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        EXPECT_TRUE(near(n->getNodeToParentTransform().apply(c.local), c.inParent));
        // The inverse must bring the same point back, so each row tests both directions.
        EXPECT_TRUE(near(n->getParentToNodeTransform().apply(c.inParent), c.local));
    }
}

TEST_F(NodeTest, NodeAndWorldSpacesConvertBothWaysThroughNestedParents) {
    Node* outer = box(200.f, 200.f);
    outer->setPosition(240.f, 400.f);
    outer->setRotation(90.f);
    outer->setScale(2.f);
    Node* inner = box(20.f, 10.f, Vec2::ANCHOR_BOTTOM_LEFT);
    inner->setPosition(100.f, 100.f);  // outer's centre
    outer->addChild(inner);

    // inner's origin is outer's centre, which sits at outer's position.
    EXPECT_TRUE(near(inner->convertToWorldSpace(Vec2::ZERO), {240.f, 400.f}));
    // One point along inner's x: scaled by 2, turned a quarter clockwise (down the screen).
    EXPECT_TRUE(near(inner->convertToWorldSpace({1.f, 0.f}), {240.f, 398.f}));
    EXPECT_TRUE(near(inner->convertToNodeSpace({240.f, 398.f}), {1.f, 0.f}));
    // The AR variants measure from the anchor point.
    Node* centred = box(20.f, 10.f);
    centred->setPosition(100.f, 100.f);
    outer->addChild(centred);
    // Here the anchor is the middle of the 20 x 10 box, so zero in AR terms is the local point
    // (10, 5), which lies on outer's centre.
    EXPECT_TRUE(near(centred->convertToWorldSpaceAR(Vec2::ZERO), {240.f, 400.f}));
    EXPECT_TRUE(near(centred->convertToNodeSpaceAR({240.f, 400.f}), Vec2::ZERO));
    // Round trips.
    for (Vec2 p : {Vec2{0.f, 0.f}, Vec2{13.f, -7.f}, Vec2{480.f, 800.f}})
        EXPECT_TRUE(near(inner->convertToWorldSpace(inner->convertToNodeSpace(p)), p));
}

TEST_F(NodeTest, BoundingBoxIsTheAxisAlignedBoxInTheParent) {
    Node* n = box(100.f, 50.f);
    n->setPosition(200.f, 300.f);
    EXPECT_TRUE(near(n->getBoundingBox(), Rect(150.f, 275.f, 100.f, 50.f)));
    // The quarter turn swaps the sides around the fixed centre (200, 300): 50 x 100 starts at (200
    // - 25, 300 - 50) = (175, 250).
    n->setRotation(90.f);
    EXPECT_TRUE(near(n->getBoundingBox(), Rect(175.f, 250.f, 50.f, 100.f)));
    n->setRotation(0.f);
    n->setScale(-1.f, 2.f);  // a flip keeps a positive size
    EXPECT_TRUE(near(n->getBoundingBox(), Rect(150.f, 250.f, 100.f, 100.f)));
}

TEST_F(NodeTest, ChildrenDrawByZOrderThenArrivalAndReorderingGoesOnTop) {
    Node* parent = Node::create();
    auto add = [&](const char* name, int z) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    };
    add("a", 0);
    add("b", -1);
    Node* c = add("c", 0);
    add("d", 1);
    add("e", 0);
    auto names = [&] {
        // Sorting first makes the child list reflect the latest z-orders before it is read.
        parent->sortAllChildren();
        std::string s;
        for (Node* n : parent->getChildren()) s += n->getName();
        return s;
    };
    EXPECT_EQ(names(), "baced");
    // Many equal z-orders keep their arrival order (the sort is stable).
    c->setLocalZOrder(0);
    // Setting the z-order a node already has still counts as a new arrival, so c now draws after
    // e.
    EXPECT_EQ(names(), "baecd");
    parent->reorderChild(parent->getChildByName("d"), -2);
    EXPECT_EQ(names(), "dbaec");
    EXPECT_EQ(parent->getChildByName("d")->getLocalZOrder(), -2);
}

TEST_F(NodeTest, LookupByTagAndNameAndAddingRules) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    parent->addChild(tagged, 3, 42);
    parent->addChild(named, 0, std::string("hero"));
    EXPECT_EQ(parent->getChildByTag(42), tagged);
    EXPECT_EQ(tagged->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByName("hero"), named);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByName("nobody"), nullptr);

    // A node with a parent, a node itself and nothing cannot be added; the tree is unchanged.
    Node* other = Node::create();
    // The refused call must not apply its arguments either: the tag stays 42 rather than becoming
    // 9.
    other->addChild(tagged, 0, 9);
    parent->addChild(parent);
    parent->addChild(nullptr);
    EXPECT_EQ(tagged->getParent(), parent);
    EXPECT_EQ(tagged->getTag(), 42);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 2u);

    parent->removeChildByTag(42);
    parent->removeChildByName("hero");
    parent->removeChildByTag(42);  // absent: logged, nothing happens
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ParentsOwnChildrenAndUserObjectsAreRetained) {
    int deaths = 0;
    struct Counted : Ref {
        int& d;
        explicit Counted(int& x) : d(x) {}
        ~Counted() override { ++d; }
    };
    // Held in a RefPtr because the pool drops its own reference during the frame below.
    RefPtr<Node> parent = Node::create();
    Node* child = LoggingNode::create("c", log);
    parent->addChild(child);
    auto* object = new Counted(deaths);
    child->setUserObject(object);
    // Gives up the reference that came with new, leaving the child as the object's sole owner, so
    // the death count shows when the child lets go.
    object->release();
    int data = 5;
    child->setUserData(&data);
    frames(1);  // the pool lets go; the parent keeps the child, the child its object
    EXPECT_EQ(child->getUserData(), &data);
    EXPECT_EQ(deaths, 0);
    // Releasing the old object before retaining the new one would destroy it here, since both are
    // the same and the child holds the last reference.
    child->setUserObject(child->getUserObject());  // the same object again
    EXPECT_EQ(deaths, 0);
    child->removeFromParent();
    // The parent held the last reference, so removal deletes the child at once. There is no exit
    // entry because the parent never entered a running scene.
    EXPECT_EQ(take(), (Log{"c.cleanup", "c.deleted"}));
    EXPECT_EQ(deaths, 1);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeOfARunningScene) {
    Scene* scene = runScene();
    LoggingNode* parent = LoggingNode::create("p", log);
    parent->addChild(LoggingNode::create("c", log));
    EXPECT_FALSE(parent->isRunning());
    scene->addChild(parent);
    // Entering takes two passes: the whole subtree enters, parent before child, and only then is
    // it told that the transition has finished.
    EXPECT_EQ(take(), (Log{"p.enter", "c.enter", "p.entered", "c.entered"}));
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    EXPECT_EQ(parent->getScene(), scene);

    // A child added to a running node enters at once.
    LoggingNode* late = LoggingNode::create("l", log);
    parent->addChild(late);
    EXPECT_EQ(take(), (Log{"l.enter", "l.entered"}));

    // Without cleanup a node leaves but keeps its actions and timers for later.
    RefPtr<Node> keep = parent;
    parent->runAction(MoveBy::create(1.f, {100.f, 0.f}));
    parent->removeFromParentAndCleanup(false);
    // Leaving also runs in two passes, with every node told that it is leaving before the first
    // one exits.
    EXPECT_EQ(take(), (Log{"p.leaving", "c.leaving", "l.leaving", "p.exit", "c.exit", "l.exit"}));
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(parent->getScene(), nullptr);
    frames(2);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 0.f);  // paused while out of the scene
    scene->addChild(parent);
    // Throws away the entries from entering again, which are not under test here.
    take();
    frames(2);
    // Two frames of a quarter second cover half of the one-second move, so the time spent outside
    // the scene did not count.
    EXPECT_FLOAT_EQ(parent->getPositionX(), 50.f);

    // With cleanup the actions of the whole subtree stop.
    late->runAction(MoveBy::create(1.f, {100.f, 0.f}));
    parent->removeFromParentAndCleanup(true);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(late->getNumberOfRunningActions(), 0u);
    const Log seen = take();
    // Counted rather than compared as a sequence: what matters is that cleanup reaches the
    // grandchild exactly once.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "l.cleanup"), 1);
}

TEST_F(NodeTest, RemovingAllChildrenCopesWithChildrenThatRemoveOthersOnExit) {
    Scene* scene = runScene();
    // Removes a sibling from its own onExit, so the parent's child list can change while
    // removeAllChildren is still working through it.
    struct Greedy : Node {
        Node* victim = nullptr;
        void onExit() override {
            Node::onExit();
            if (victim) victim->removeFromParent();
        }
    };
    auto* greedy = new Greedy();
    greedy->autorelease();
    Node* first = Node::create();
    scene->addChild(first);
    scene->addChild(greedy);
    // The victim is a plain pointer; it stays valid because the pool still holds first, no frame
    // having run since it was created.
    greedy->victim = first;
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, CascadedOpacityAndColourMultiplyDownTheTree) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    grandchild->setColor({200, 100, 50});

    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    parent->setOpacity(128);
    parent->setColor({128, 255, 0});
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64. The child's own opacity
    // is left as it was set.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 255, 0));
    // The child does not cascade, so the grandchild shows its own values.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(200, 100, 50));
    child->setCascadeOpacityEnabled(true);
    child->setCascadeColorEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // Per channel: 200 * 128 / 255 is about 100, 100 * 255 / 255 stays 100, and 50 * 0 is 0.
    EXPECT_EQ(grandchild->getDisplayedColor(), Color3B(100, 100, 0));

    // A child added later takes the cascade at once; leaving drops it.
    Node* late = Node::create();
    late->setOpacity(255);
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    late->removeFromParentAndCleanup(false);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    EXPECT_EQ(late->getDisplayedColor(), Color3B::WHITE);

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // The child still cascades, so the grandchild's 255 now follows the child's restored 128
    // instead of 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, TimersFollowTheNodeRunningStateAndStopWithIt) {
    Scene* scene = runScene();
    RefPtr<Node> n = Node::create();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    frames(2);
    // Scheduling outside a running scene is allowed; the timer is kept but waits until the node
    // enters.
    EXPECT_EQ(ticks, 0);  // not yet in a running scene
    scene->addChild(n);
    frames(2);
    EXPECT_EQ(ticks, 2);
    n->pause();
    frames(2);
    n->resume();
    frames(1);
    // The two frames spent paused are not made up later: 2 ticks before the pause and 1 after it.
    EXPECT_EQ(ticks, 3);

    struct Updating : Node {
        float total = 0.f;
        void update(float dt) override { total += dt; }
    };
    auto* u = new Updating();
    u->autorelease();
    u->scheduleUpdate();
    scene->addChild(u);
    frames(4);
    // Four frames add up to one second, so each step is a quarter of a second.
    EXPECT_FLOAT_EQ(u->total, 1.f);
    u->unscheduleUpdate();
    n->scheduleOnce([&](float) { ticks += 100; }, 0.5f, "once");
    frames(4);
    // The repeating timer ticked in all 8 frames since the count of 3, four for the update check
    // and four here; the half-second timer added its 100 once.
    EXPECT_EQ(ticks, 3 + 8 + 100);
    n->removeFromParent();  // cleanup: no timer survives
    // The RefPtr keeps the node alive after its removal, so it can still be asked about its
    // timers.
    EXPECT_FALSE(n->isScheduled("tick"));
}

}  // namespace
