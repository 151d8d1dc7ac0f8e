#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "support/DirectorFixture.h"

using namespace tf;

namespace {

class ActionManagerTest : public tftest::DirectorFixture {
  protected:
    Scene* scene = nullptr;
    void SetUp() override {
        DirectorFixture::SetUp();
        scene = runScene();
    }
    Node* addNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    static Action* tagged(Action* action, int tag) {
        action->setTag(tag);
        return action;
    }
};

TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    Node* n = addNode();
    Action* first = n->runAction(tagged(MoveBy::create(1, {100, 0}), 7));
    n->runAction(tagged(RotateBy::create(1, 90), 7));
    n->runAction(tagged(ScaleTo::create(1, 2), 8));
    EXPECT_EQ(n->getActionByTag(7), first);
    EXPECT_EQ(n->getActionByTag(99), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);

    n->stopActionByTag(7);  // the first with the tag only
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_NE(n->getActionByTag(7), nullptr);
    frames(2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);
    EXPECT_FLOAT_EQ(n->getRotation(), 45.f);

    n->runAction(tagged(FadeOut::create(1), 7));
    n->stopAllActionsByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(n->getActionByTag(8)->getTag(), 8);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->runAction(nullptr), nullptr);
}

TEST_F(ActionManagerTest, CopiesRunIndependentlyOnTheirOwnTargets) {
    std::vector<Node*> heard;
    auto* original =
        Sequence::create(MoveBy::create(0.5f, {10, 0}),
                         CallFuncN::create([&](Node* n) { heard.push_back(n); }), nullptr);
    Node* a = addNode();
    a->runAction(original);
    frames(1);
    // A copy made while the original runs starts from the beginning, on its own node.
    Node* b = addNode();
    b->setPosition(100, 0);
    b->runAction(original->clone());
    frames(1);
    EXPECT_EQ(heard, std::vector<Node*>{a});
    EXPECT_FLOAT_EQ(a->getPositionX(), 10.f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 105.f);
    frames(1);
    EXPECT_EQ(heard, (std::vector<Node*>{a, b}));
    EXPECT_FLOAT_EQ(b->getPositionX(), 110.f);

    // One action cannot run twice at the same time.
    auto* move = MoveBy::create(1, {1, 0});
    a->runAction(move);
    b->runAction(move);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CallFunctionsSeeTheirNodeAndMayStopOrRemoveThings) {
    // A held call-function action fired by hand, as widgets do.
    Node* widget = addNode();
    Node* seen = nullptr;
    RefPtr<CallFuncN> held = CallFuncN::create([&](Node* n) { seen = n; });
    held->executeWith(widget);
    EXPECT_EQ(seen, widget);

    // A callback stopping its own sequence: nothing after it runs.
    Node* n = addNode();
    int after = 0;
    n->runAction(Sequence::create(CallFuncN::create([](Node* t) { t->stopAllActions(); }),
                                  CallFunc::create([&] { ++after; }), nullptr));
    frames(2);
    EXPECT_EQ(after, 0);

    // A callback removing a later action of the same node.
    Node* m = addNode();
    Action* later = MoveBy::create(1, {50, 0});
    m->runAction(CallFunc::create([m, later] { m->stopAction(later); }));
    m->runAction(later);
    frames(4);
    EXPECT_FLOAT_EQ(m->getPositionX(), 0.f);

    // A callback that destroys another node with running actions.
    Node* victim = addNode();
    victim->runAction(MoveBy::create(1, {1, 0}));
    addNode()->runAction(CallFunc::create([victim] { victim->removeFromParent(); }));
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 4u);
}

TEST_F(ActionManagerTest, ActionsStartedDuringAnUpdateStartOnTheNextFrame) {
    // The starter's node comes first, so the other node is stepped after it in the same frame.
    Node* starter = addNode();
    Node* other = addNode();
    starter->runAction(DelayTime::create(1));
    other->runAction(DelayTime::create(1));
    starter->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([other] {
                                            other->runAction(MoveBy::create(1, {100, 0}));
                                        }),
                                        nullptr));
    frames(1);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0.f);
    frames(4);
    EXPECT_FLOAT_EQ(other->getPositionX(), 100.f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemoveSelfTakesTheNodeOutAndEndsItsActions) {
    int after = 0;
    Node* n = addNode();
    n->runAction(Sequence::create(MoveBy::create(0.25f, {5, 0}), RemoveSelf::create(),
                                  CallFunc::create([&] { ++after; }), nullptr));
    n->runAction(RotateBy::create(1, 90));
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);  // removed, cleaned up and freed
    frames(3);
    EXPECT_EQ(after, 0);

    // Without cleanup the node survives for whoever holds it, its actions paused.
    RefPtr<Node> kept = addNode();
    kept->runAction(Sequence::create(RemoveSelf::create(false), nullptr));
    kept->runAction(MoveBy::create(1, {100, 0}));
    frames(2);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    const float x = kept->getPositionX();
    frames(2);
    EXPECT_FLOAT_EQ(kept->getPositionX(), x);
}

TEST_F(ActionManagerTest, ActionsPauseAndResumeWithTheirNodeAndLeaveWithIt) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1, {100, 0}));
    frames(1);
    n->pause();
    frames(2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 25.f);
    n->resume();
    frames(3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);

    // Actions started on a node outside the scene wait until it enters.
    RefPtr<Node> outside = Node::create();
    outside->runAction(MoveBy::create(1, {100, 0}));
    frames(2);
    EXPECT_FLOAT_EQ(outside->getPositionX(), 0.f);
    scene->addChild(outside);
    frames(2);
    EXPECT_FLOAT_EQ(outside->getPositionX(), 50.f);

    // Stopping the actions of a paused node does not wake it: new ones wait as well.
    n->pause();
    n->stopAllActions();
    n->runAction(MoveBy::create(1, {-100, 0}));
    frames(2);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100.f);
    n->resume();
    frames(4);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0.f);

    // A node freed with actions running leaves no action behind to touch it.
    ActionManager* manager = director()->getActionManager();
    {
        RefPtr<Node> doomed = Node::create();
        scene->addChild(doomed);
        doomed->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        doomed->removeFromParentAndCleanup(false);
        EXPECT_EQ(manager->getNumberOfRunningActionsInTarget(doomed), 1u);
    }
    frames(2);  // under the sanitizer this would catch a stale target
}

}  // namespace
