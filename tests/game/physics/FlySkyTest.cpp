/*
 * Plays the game in which a tapped ball climbs past obstacles, using real physics bodies and a
 * pool that hands out and takes back obstacles. Each test starts with the game already on screen,
 * then taps, moves nodes into a chosen position and runs frames so that the physics and the game
 * can react. They cover idling, climbing, passing, hitting and falling, up to the result screen,
 * and also look at obstacles and the pool directly. The pool is a singleton shared by the tests,
 * so it is emptied before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/physics/FlySky.h"
#include "game/physics/FlySkyMasks.h"
#include "game/physics/Obstacle.h"
#include "game/physics/ObstacleManaer.h"

namespace {

class FlySkyTest : public ModeTest {
  protected:
    void SetUp() override {
        ModeTest::SetUp();
        // The pool has to be emptied before the scene is made, or the new game could be handed
        // obstacles left over from an earlier one.
        pool()->releaseObstaclePool();
        tf::Scene* scene = FlySky::createPhysicsScene();
        ASSERT_TRUE(scene);
        director()->pushScene(scene);
        frames(2);
        game = FlySky::getInstance();
        ASSERT_TRUE(game);
    }
    void TearDown() override {
        // Emptied before the fixture takes the rest down, so no obstacle is carried into the next
        // test.
        pool()->releaseObstaclePool();
        ModeTest::TearDown();
    }
    static ObstacleManaer* pool() { return CSingleton<ObstacleManaer>::getInstance(); }
    static float winHeight() { return director()->getWinSize().height; }
    // The ball's own position is relative to its parent. Converting it to window points keeps
    // heights comparable even when the parent moves.
    float heroWorldY() const {
        return game->getHero()->getParent()->convertToWorldSpace(game->getHero()->getPosition()).y;
    }
    // Runs frames until the result screen shows or `limit` frames have passed.
    // The game is gone once its result shows: what it showed on its last frame is kept in
    // lastGroundY and lastGameOverCallBack.
    CGameFinishedScene* playOut(int limit = 400) {
        for (int i = 0; i < limit; ++i) {
            if (auto* result = dynamic_cast<CGameFinishedScene*>(director()->getRunningScene()))
                return result;
            // Both values are read before the frame runs, because the game may no longer exist
            // after it. For the same reason the result screen is looked for first in each round.
            lastGroundY = game->getGround()->getPositionY();
            lastGameOverCallBack = game->getIsGameOverCallBack();
            frames(1);
        }
        return nullptr;
    }

    // Not to be used once playOut() has returned a result, since the game is gone by then.
    FlySky* game = nullptr;
    float lastGroundY = 0.f;
    bool lastGameOverCallBack = false;
};

TEST_F(FlySkyTest, OneTapAndNoMoreLandsTheBallBackOnTheGroundForZero) {
    const int plays = GameData::getInstance()->getPlayTimes("playMode_24");
    // The game that SetUp() started has already counted its play.
    EXPECT_EQ(plays, 1);
    const float start = heroWorldY();
    tap(240, 400);
    frames(6);
    EXPECT_GT(heroWorldY(), start + 40.f);
    CGameFinishedScene* result = playOut();
    ASSERT_TRUE(result);
    EXPECT_TRUE(lastGameOverCallBack);
    EXPECT_EQ(result->getMode(), FlySky::kMode);
    EXPECT_EQ(result->getScoreLabel()->getDumpText(), "0");
}

TEST_F(FlySkyTest, TheBallIdlesInPlaceUntilTheFirstTap) {
    const float start = heroWorldY();
    float lowest = start, highest = start;
    // The idle movement is measured as the distance between the lowest and the highest point,
    // which must come to about 25 points within these frames.
    for (int i = 0; i < 40; ++i) {
        frames(1);
        lowest = std::min(lowest, heroWorldY());
        highest = std::max(highest, heroWorldY());
    }
    EXPECT_NEAR(highest - lowest, 25.f, 1.f);
    EXPECT_FALSE(game->getHero()->getPhysicsBody()->isGravityEnabled());
    EXPECT_FALSE(game->getIsGameOverCallBack());
}

TEST_F(FlySkyTest, TheFirstObstaclesAreSlidingBarsThatNeverPushEachOther) {
    frames(70);
    const auto& pools = pool()->getPools();
    // Only one kind of obstacle may have been asked for so far, so the pool holds a single entry.
    ASSERT_EQ(pools.size(), 1u);
    ASSERT_EQ(pools.begin()->first, Obstacle_Slide);
    for (const auto& obstacle : pools.begin()->second) {
        // The two bars mirror each other about the obstacle's middle: when one is at -80, the
        // other must be at 80. Bars that pushed each other would break this symmetry or leave
        // height 0.
        const auto& bars = obstacle->getParts();
        ASSERT_EQ(bars.size(), 2u);
        // The bars meet in the middle every two seconds; touching, they still keep to the path.
        EXPECT_NEAR(bars[0]->getPositionX(), -bars[1]->getPositionX(), 0.01f);
        EXPECT_FLOAT_EQ(bars[0]->getPositionY(), 0.f);
    }
}

TEST_F(FlySkyTest, AHitOnTheWayUpShakesLiftsTheObstaclesAndDropsTheBallToTheResult) {
    tap(240, 400);
    frames(1);
    // Put the ball into the first obstacle's left bar, as a bad tap would.
    Obstacle* first = pool()->getPools().at(Obstacle_Slide).front();
    tf::Node* bar = first->getParts()[0];
    // The position goes through window space because the bar and the ball need not share a parent.
    const tf::Vec2 at = bar->getParent()->convertToWorldSpace(bar->getPosition());
    tf::Sprite* hero = game->getHero();
    hero->setPosition(hero->getParent()->convertToNodeSpace({at.x + 100.f, at.y}));
    frames(2);
    ASSERT_TRUE(game->getIsGameOver());
    frames(12);
    // The hit lifts the whole obstacle layer by half a window height, clear of the falling ball.
    EXPECT_NEAR(game->getObstacleLayer()->getPositionY(), 0.5f * winHeight(), 1.f);
    // A tap after the hit must not bring the game back.
    tap(240, 400);
    EXPECT_TRUE(game->getIsGameOver());
    CGameFinishedScene* result = playOut();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getScoreLabel()->getDumpText(), "0");
}

TEST_F(FlySkyTest, AFallOutOfTheBottomComesBackAtMidHeightOntoTheReturningGround) {
    // Climb until the ground has sunk out of sight, then stop tapping.
    for (int i = 0; i < 400 && game->getGround()->getPositionY() > -0.29f * winHeight(); ++i) {
        // Tapping only when the ball has stopped rising keeps it climbing without a tap in every
        // frame.
        if (game->getHero()->getPhysicsBody()->getVelocity().y <= 0.f) tap(240, 400);
        // Out of the obstacles' way: they are not what this is about.
        game->getObstacleLayer()->setPositionX(5000.f);
        frames(1);
    }
    ASSERT_LT(game->getGround()->getPositionY(), -0.29f * winHeight());
    int frame = 0;
    while (!game->getIsGameOver() && frame++ < 300) frames(1);
    ASSERT_TRUE(game->getIsGameOver());
    // The game is over as soon as the ball falls out, but this flag must still be unset: the ball
    // has yet to come down on the ground.
    EXPECT_FALSE(game->getIsGameOverCallBack());
    EXPECT_NEAR(heroWorldY(), 0.5f * winHeight(), 30.f);
    ASSERT_TRUE(playOut());
    // The ground is back at its starting height on the last frame before the result.
    EXPECT_FLOAT_EQ(lastGroundY, 0.f);
}

TEST_F(FlySkyTest, OnlyOneObstacleIsPassedAFrame) {
    tap(240, 400);
    frames(1);
    game->getObstacleLayer()->setPositionX(5000.f);
    // Far above the first two obstacles at once.
    tf::Sprite* hero = game->getHero();
    // The jump clears two obstacles at once, yet the count must go up by one per frame, first to 1
    // and then to 2.
    hero->setPositionY(hero->getPositionY() + 1.2f * winHeight());
    frames(1);
    EXPECT_EQ(game->getPassCount(), 1);
    frames(1);
    EXPECT_EQ(game->getPassCount(), 2);
}

// What a kind of obstacle should look like once passed: sliding bars keep their contact mask and
// opacity, while the others stop reporting the ball and fade out.
struct PassCase {
    Obstacle_Type kind;
    int contactMaskOncePassed;
    uint8_t opacityOncePassed;
};

TEST_F(FlySkyTest, APassedObstacleIsHarmlessExceptSlidingBarsAndReuseRestoresIt) {
    for (const PassCase c : {PassCase{Obstacle_Slide, Obstacle_Con, 200},
                             PassCase{Obstacle_RotateBar, Obstacle_Con_notHero, 0},
                             PassCase{Obstacle_RotateThree, Obstacle_Con_notHero, 0}}) {
        SCOPED_TRACE(c.kind);
        Obstacle* obstacle = Obstacle::create(c.kind);
        ASSERT_TRUE(obstacle);
        // Far to the side, so the ball cannot touch it while its state is examined.
        obstacle->setPosition(5000.f, 0.f);
        game->getObstacleLayer()->addChild(obstacle);
        std::vector<tf::PhysicsBody*> bodies;
        // A body may sit on the part itself or on a node between it and the obstacle, so the walk
        // goes upwards from each part. Parts with a common parent add its body more than once,
        // which only repeats a check.
        for (tf::Node* part : obstacle->getParts())
            for (tf::Node* n = part; n != obstacle; n = n->getParent())
                if (n->getPhysicsBody()) bodies.push_back(n->getPhysicsBody());
        ASSERT_FALSE(bodies.empty());
        obstacle->setHadPassed(true);
        // Gives the fade time to finish before the opacity is read.
        frames(40);
        for (tf::PhysicsBody* body : bodies)
            EXPECT_EQ(body->getContactTestBitmask(), c.contactMaskOncePassed);
        for (tf::Node* part : obstacle->getParts())
            EXPECT_EQ(part->getOpacity(), c.opacityOncePassed);
        obstacle->resetInitState();
        for (tf::PhysicsBody* body : bodies) EXPECT_EQ(body->getContactTestBitmask(), Obstacle_Con);
        for (tf::Node* part : obstacle->getParts()) EXPECT_EQ(part->getOpacity(), 200);
        // Reuse keeps it moving.
        const tf::Vec2 before = obstacle->getParts()[0]->getPosition();
        // Either the part or its parent may do the turning, so the two rotations are added. An
        // obstacle counts as moving if its position or this sum changes.
        const float turnBefore = obstacle->getParts()[0]->getParent()->getRotation() +
                                 obstacle->getParts()[0]->getRotation();
        frames(3);
        EXPECT_TRUE(obstacle->getParts()[0]->getPosition().distance(before) > 0.01f ||
                    obstacle->getParts()[0]->getParent()->getRotation() +
                            obstacle->getParts()[0]->getRotation() !=
                        turnBefore);
    }
}

// Whether `p` lies inside the convex polygon `points`, whichever way it turns.
bool inside(const std::vector<tf::Vec2>& points, const tf::Vec2& p) {
    // Holds the side on which the point lay for the previous edge, and 0 before the first. A point
    // inside lies on the same side of every edge.
    int sign = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const tf::Vec2 a = points[i], b = points[(i + 1) % points.size()];
        // Positive when the point is to the left of the edge from a to b: for a (0, 0), b (2, 0)
        // and p (1, 1) it is 2 * 1 - 0 * 1 = 2. Exactly zero counts as the right side.
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        const int s = cross > 0.f ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

TEST_F(FlySkyTest, ARotorsBodyCoversItsThreeArmsAsTheyTurn) {
    Obstacle* rotors = Obstacle::create(Obstacle_RotateThree);
    ASSERT_TRUE(rotors);
    rotors->setPosition(240.f, 400.f);
    game->getObstacleLayer()->addChild(rotors);
    ASSERT_EQ(rotors->getParts().size(), 6u);
    // Three samples, seven frames apart, so the body is compared with the arms at different
    // angles.
    for (int step = 0; step < 3; ++step) {
        frames(7);
        for (tf::Node* arm : rotors->getParts()) {
            tf::Node* rotor = arm->getParent();
            tf::PhysicsBody* body = rotor->getPhysicsBody();
            ASSERT_TRUE(body);
            const tf::Size& size = arm->getContentSize();
            // Three quarters along the arm on its centre line: an arm of 100 by 20 gives (75, 10).
            const tf::Vec2 middle = arm->convertToWorldSpace({size.width * 0.75f, size.height / 2});
            // The body's space is its node's: the rotor turns both.
            const tf::Vec2 local = rotor->convertToNodeSpace(middle);
            bool covered = false;
            // The body is made of several shapes, and it is enough for one of them to contain the
            // point.
            for (const auto& shape : body->getShapes())
                covered |= inside(shape->getPoints(), local);
            EXPECT_TRUE(covered) << "arm at " << arm->getRotation();
            EXPECT_NEAR(body->getRotation(), rotor->getRotation(), 0.01f);
            EXPECT_LT(body->getPosition().distance(rotor->convertToWorldSpace(tf::Vec2::ZERO)),
                      0.01f);
        }
    }
}

TEST_F(FlySkyTest, ARecycledObstacleIsTheOneHandedOutNext) {
    Obstacle* first = pool()->getOrCreateObstacle(Obstacle_RotateBar);
    ASSERT_TRUE(first);
    game->getObstacleLayer()->addChild(first);
    // The pool takes back an obstacle that has been passed and lies far below the window, so both
    // are set up before it is asked to recycle.
    first->setHadPassed(true);
    first->setPositionY(-2.f * winHeight());
    pool()->reCycleObstacle();
    EXPECT_FALSE(first->getActive());
    EXPECT_FALSE(first->isVisible());
    Obstacle* again = pool()->getOrCreateObstacle(Obstacle_RotateBar);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->getActive());
    EXPECT_FALSE(again->getHadPassed());
    // The first obstacle is in use again, so another request must not return it.
    EXPECT_NE(pool()->getOrCreateObstacle(Obstacle_RotateBar), first);
}

}  // namespace
