/*
 * Runs small physics scenes frame by frame and compares where nodes and bodies end up with
 * positions worked out by hand. The fixture starts a scene whose world pulls down at 900 points
 * per second squared. Each test puts nodes with bodies into it, steps with frames() and reads the
 * result from the node, the body or the world. Contact handlers run inside those frames, so what
 * they change or count is checked only after stepping.
 */
#include <gtest/gtest.h>

#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "support/DirectorFixture.h"

namespace {

using tf::Node;
using tf::PhysicsBody;
using tf::Size;
using tf::Vec2;

class PhysicsWorldTest : public tftest::DirectorFixture {
  protected:
    // The expected positions count on this step: 60 frames are one second, 30 are half a second.
    static constexpr float kFrame = 1.f / 60.f;

    // The closing frame is spent before any body exists, so a test's frame count starts with the
    // bodies it adds itself.
    void SetUp() override {
        DirectorFixture::SetUp();
        director()->setFixedDeltaTime(kFrame);
        m_scene = tf::Scene::createWithPhysics();
        m_scene->getPhysicsWorld()->setGravity({0.f, -900.f});
        director()->runWithScene(m_scene);
        frames(1);
    }

    tf::PhysicsWorld* world() const { return m_scene->getPhysicsWorld(); }

    // The position is in the parent's space, and without a parent the node goes straight into the
    // scene. Place and body are set before the node joins, so the body enters the world where it
    // belongs.
    Node* addBody(PhysicsBody* body, const Vec2& at, Node* parent = nullptr) {
        Node* node = Node::create();
        node->setPosition(at);
        node->setPhysicsBody(body);
        (parent ? parent : m_scene)->addChild(node);
        return node;
    }

    // A wide static floor whose top is at y = 100.
    Node* addFloor() {
        // Centre 80 plus half the height, 20, gives the top of 100. The floor spans x from 40 to
        // 440, under the boxes dropped at x = 240.
        return addBody(makeStatic(PhysicsBody::createBox({400.f, 40.f})), {240, 80});
    }

    static PhysicsBody* makeStatic(PhysicsBody* body) {
        body->setDynamic(false);
        return body;
    }

    // The handler's result decides the collision: true lets it happen, false makes the two bodies
    // pass through each other, though the contact still counts as heard.
    void listen(std::function<bool(tf::PhysicsContact&)> begin) {
        auto* listener = tf::EventListenerPhysicsContact::create();
        listener->onContactBegin = std::move(begin);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, m_scene);
    }

    tf::Scene* m_scene = nullptr;
};

// The tolerance on y is tight enough to judge the integrator: updating the velocity first and then
// moving by it would end 900 / 60 / 2 = 7.5 points too low, well outside 2.5.
TEST_F(PhysicsWorldTest, AFreeFallFollowsTheAnalyticPath) {
    PhysicsBody* body = PhysicsBody::createCircle(10.f);
    Node* node = addBody(body, {240, 700});
    body->setVelocity({30.f, 200.f});
    frames(60);
    // One second: y = y0 + v0 t − g t² / 2, x = x0 + vx t.
    EXPECT_NEAR(node->getPositionY(), 700.f + 200.f - 450.f, 2.5f);
    EXPECT_NEAR(node->getPositionX(), 270.f, 0.05f);
    EXPECT_NEAR(body->getVelocity().y, 200.f - 900.f, 0.5f);
}

// Side A is the floor and side B the falling box.
struct MaskCase {
    const char* name;
    int categoryA, collisionA, contactA;
    int categoryB, collisionB, contactB;
    bool listenerAccepts;
    bool rests;     // the falling box lands on the floor
    bool reported;  // the listener heard the contact
};

// Both effects need agreement from both sides. The bodies collide when each one's category shares
// a bit with the other's collision mask, and the contact is reported when the same holds for the
// contact masks. In the second row the box's contact mask 0x1 meets the floor's category 0x1, but
// the floor's mask is 0, so nothing is heard. A mask of -1 has every bit set.
const MaskCase kMaskCases[] = {
    {"collides and is reported", 0x1, 0x2, 0x2, 0x2, 0x1, 0x1, true, true, true},
    {"collides, reports nothing", 0x1, 0x2, 0x0, 0x2, 0x1, 0x1, true, true, false},
    {"reported only", 0x1, 0x4, 0x2, 0x2, 0x1, 0x1, true, false, true},
    {"one side's collision mask misses", 0x1, 0x2, 0x0, 0x2, 0x4, 0x0, true, false, false},
    {"neither", 0x1, 0x0, 0x0, 0x2, 0x0, 0x0, true, false, false},
    {"the listener refuses", 0x1, 0x2, 0x2, 0x2, 0x1, 0x1, false, false, true},
    {"default masks collide silently", -1, -1, 0, -1, -1, 0, true, true, false},
};

class PhysicsMaskTest : public PhysicsWorldTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(PhysicsMaskTest, EachSidesCategoryMustMeetTheOthersMask) {
    const MaskCase& c = GetParam();
    Node* floor = addFloor();
    PhysicsBody* floorBody = floor->getPhysicsBody();
    floorBody->setCategoryBitmask(c.categoryA);
    floorBody->setCollisionBitmask(c.collisionA);
    floorBody->setContactTestBitmask(c.contactA);
    PhysicsBody* box = PhysicsBody::createBox({20.f, 20.f});
    box->setCategoryBitmask(c.categoryB);
    box->setCollisionBitmask(c.collisionB);
    box->setContactTestBitmask(c.contactB);
    Node* falling = addBody(box, {240, 200});
    int heard = 0;
    listen([&](tf::PhysicsContact&) {
        ++heard;
        return c.listenerAccepts;
    });
    // In 1.5 seconds a box that meets nothing falls 0.5 · 900 · 2.25 = 1012.5 points, from 200 to
    // far below 0. One that lands rests at 110, the floor's top plus half its own height.
    frames(90);
    if (c.rests)
        EXPECT_NEAR(falling->getPositionY(), 110.f, 1.5f);
    else
        EXPECT_LT(falling->getPositionY(), 0.f);
    EXPECT_EQ(heard > 0, c.reported);
}

INSTANTIATE_TEST_SUITE_P(Masks, PhysicsMaskTest, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so "one
                             // side's collision mask misses" becomes
                             // one_side_s_collision_mask_misses. Rows must still differ after
                             // this, because names have to be unique.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(PhysicsWorldTest, GravitySwitchedOffHoldsTheBodyAndOnAgainDropsIt) {
    PhysicsBody* body = PhysicsBody::createCircle(10.f);
    body->setGravityEnable(false);
    Node* node = addBody(body, {240, 500});
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionY(), 500.f);
    // The fall must start from rest. Had speed built up during the half second without gravity,
    // the body would be 225 points lower than the 387.5 expected.
    body->setGravityEnable(true);
    frames(30);
    EXPECT_NEAR(node->getPositionY(), 500.f - 0.5f * 900.f * 0.25f, 2.f);
}

TEST_F(PhysicsWorldTest, ABodyFollowsAMovingTurnedScaledParentAndMovesItsNodeBack) {
    Node* parent = Node::create();
    parent->setPosition(240, 400);
    parent->setRotation(90.f);
    parent->setScale(2.f);
    m_scene->addChild(parent);
    PhysicsBody* body = PhysicsBody::createBox({10.f, 10.f});
    body->setGravityEnable(false);
    Node* child = addBody(body, {100, 0}, parent);
    // The child's 100 points are doubled to 200 and turned to point down, which puts the body at
    // (240, 400 - 200).
    frames(1);
    // Turned a quarter clockwise and doubled, the parent's +x points down the screen.
    EXPECT_NEAR(body->getPosition().x, 240.f, 0.01f);
    EXPECT_NEAR(body->getPosition().y, 200.f, 0.01f);
    EXPECT_NEAR(body->getRotation(), 90.f, 0.01f);

    parent->setPosition(290, 400);
    frames(1);
    EXPECT_NEAR(body->getPosition().x, 290.f, 0.01f);

    // Body velocity is in world space, whatever the parent's turn and scale; the node's position
    // is converted back into the parent's space.
    body->setVelocity({0.f, 60.f});
    frames(60);
    // 60 points up the screen are 30 of the parent's points back along its x.
    EXPECT_NEAR(child->getPositionX(), 70.f, 0.1f);
    EXPECT_NEAR(child->getPositionY(), 0.f, 0.1f);
    EXPECT_NEAR(child->getRotation(), 0.f, 0.01f);
}

TEST_F(PhysicsWorldTest, ATurningParentCarriesAStaticBodyRoundWithIt) {
    Node* parent = Node::create();
    parent->setPosition(240, 400);
    m_scene->addChild(parent);
    PhysicsBody* arm = makeStatic(PhysicsBody::createBox({40.f, 10.f}));
    addBody(arm, {50, 0}, parent);
    frames(1);
    // The arm sits 50 points right of the parent, at x = 290. Half a turn takes it to 240 - 50 =
    // 190, and since it is static only its parent can have moved it.
    parent->setRotation(180.f);
    frames(1);
    EXPECT_NEAR(arm->getPosition().x, 190.f, 0.01f);
    EXPECT_NEAR(arm->getPosition().y, 400.f, 0.01f);
}

TEST_F(PhysicsWorldTest, AVelocityLimitHolds) {
    PhysicsBody* body = PhysicsBody::createCircle(10.f);
    body->setVelocityLimit(100.f);
    Node* node = addBody(body, {240, 700});
    // Unlimited, the speed would reach 900. The body also needs time to reach 100, so it falls
    // less than 100 points in the second.
    frames(60);
    EXPECT_NEAR(body->getVelocity().length(), 100.f, 0.01f);
    EXPECT_GT(node->getPositionY(), 700.f - 100.f);
}

TEST_F(PhysicsWorldTest, DampingSlowsAndRotationOffKeepsTheTurn) {
    PhysicsBody* body = PhysicsBody::createBox({20.f, 20.f});
    body->setGravityEnable(false);
    body->setLinearDamping(1.f);
    body->setRotationEnable(false);
    addBody(body, {240, 400});
    body->setVelocity({100.f, 0.f});
    body->setAngularVelocity(3.f);
    // Damping of 1 leaves a share of 1/e after a second, about 36.8 of the 100.
    frames(60);
    EXPECT_NEAR(body->getVelocity().x, 100.f * std::exp(-1.f), 0.5f);
    EXPECT_FLOAT_EQ(body->getRotation(), 0.f);
}

TEST_F(PhysicsWorldTest, AListenerMayRemoveANodeInTheMiddleOfAStep) {
    // Contact masks start at 0, which reports nothing, so both sides must opt in.
    addFloor()->getPhysicsBody()->setContactTestBitmask(-1);
    PhysicsBody* box = PhysicsBody::createBox({20.f, 20.f});
    box->setContactTestBitmask(-1);
    Node* falling = addBody(box, {240, 150});
    // Removing the node drops its parent's hold on it. This extra reference keeps the node and its
    // body alive for the checks below, and the release at the end balances it.
    falling->retain();
    listen([&](tf::PhysicsContact&) {
        falling->removeFromParent();
        return true;
    });
    frames(60);
    EXPECT_EQ(falling->getParent(), nullptr);
    EXPECT_EQ(box->getWorld(), nullptr);
    EXPECT_EQ(world()->getBodies().size(), 1u);
    falling->release();
}

TEST_F(PhysicsWorldTest, ANodeAListenerMovesKeepsItsPlaceAndItsBodyFollows) {
    addFloor()->getPhysicsBody()->setContactTestBitmask(-1);
    PhysicsBody* box = PhysicsBody::createBox({20.f, 20.f});
    box->setContactTestBitmask(-1);
    Node* falling = addBody(box, {240, 150});
    listen([&](tf::PhysicsContact&) {
        falling->setPosition(100.f, 600.f);
        return false;
    });
    while (falling->getPositionY() > 100.f && falling->getPositionY() < 500.f) frames(1);
    // The loop above also ends when the box drops to 100 without a contact, so it cannot run
    // forever; x tells the two endings apart.
    EXPECT_FLOAT_EQ(falling->getPositionX(), 100.f);
    frames(1);
    EXPECT_NEAR(box->getPosition().x, 100.f, 0.01f);
    EXPECT_GT(box->getPosition().y, 550.f);
}

TEST_F(PhysicsWorldTest, BodiesLeaveWithTheirSceneAndComeBackWithIt) {
    addBody(PhysicsBody::createCircle(5.f), {240, 500});
    ASSERT_EQ(world()->getBodies().size(), 1u);
    // The first scene stays on the stack below the new one, so its world can still be asked for
    // its bodies.
    director()->pushScene(tf::Scene::create());
    frames(1);
    EXPECT_TRUE(world()->getBodies().empty());
    director()->popScene();
    frames(1);
    EXPECT_EQ(world()->getBodies().size(), 1u);
}

}  // namespace
