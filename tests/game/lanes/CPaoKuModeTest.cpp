/*
 * Plays the three-lane dodging game through simulated touches and checks lane changes, collisions,
 * the rising clock speed, scoring and the end of a game. A test opens the game with start, makes
 * the first touch to set tiles falling, then runs frames and reads the mode's state. The clock
 * scale belongs to the Director's scheduler and not to the game, so a game that ends or is left
 * has to put it back to 1, which TearDown checks after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/lanes/CPaoKuMode.h"
#include "game/modes/ModeTestFixture.h"
#include "game/scenery/CBackgroundControl.h"

namespace {

class CPaoKuModeTest : public ModeTest {
  protected:
    void TearDown() override {
        // The check has to come before the reset, which would otherwise hide a scale left behind.
        // The reset then keeps one failing test from speeding up the next.
        EXPECT_FLOAT_EQ(timeScale(), 1.f) << "a game left the clock running fast";
        director()->getScheduler()->setTimeScale(1.f);
        ModeTest::TearDown();
    }
    CPaoKuMode* start() { return show(CPaoKuMode::create()); }
    static float timeScale() { return director()->getScheduler()->getTimeScale(); }
    // A finger put down on the player's tile and drawn sideways by each step in turn.
    static void swipe(const std::vector<float>& steps) {
        // The steps are relative and add up: {-20, 30} touches x = 240, 220 and 250. With no steps
        // the finger goes down and up in place, which is enough to start the game.
        float x = 240.f;
        down(x, 180.f);
        for (const float dx : steps) move(x += dx, 180.f);
        up(x, 180.f);
    }
    // Swipes toward a lane with no tile falling near the player.
    static void dodge(CPaoKuMode* mode) {
        std::vector<bool> blocked(CPaoKuMode::kLanes, false);
        for (const tf::Sprite* obstacle : mode->getObstacles()) {
            const float y = obstacle->getPositionY();
            // The player's tile is centred at y = 180, so this band takes in tiles about to arrive
            // and those still passing it; tiles outside it do not block a lane.
            if (y < 60.f || y > 560.f) continue;
            // Lanes are 130 wide and the first begins at x = 45, so a tile centred at 240 gives
            // 195 / 130 = 1.5, cut to lane 1.
            blocked[static_cast<int>((obstacle->getPositionX() - 45.f) / 130.f)] = true;
        }
        const int lane = mode->getLane();
        if (!blocked[lane]) return;
        // The left neighbour is tried before the right one, and one swipe ends the call. With both
        // neighbours blocked or beyond the wall the player stays put.
        for (const int to : {lane - 1, lane + 1}) {
            if (to < 0 || to >= CPaoKuMode::kLanes || blocked[to]) continue;
            swipe({to > lane ? 40.f : -40.f});
            return;
        }
    }
};

TEST_F(CPaoKuModeTest, EverySwipePlaysANoteAndMovesAtMostOneLane) {
    struct Case {
        const char* what;
        std::vector<std::vector<float>> swipes;
        int lane;
        unsigned notes;
    };
    // Each game starts in lane 1. In the last case the first swipe goes to lane 0, then -20 meets
    // the wall and 30 turns back to lane 1: three notes in all, because a swipe against the wall
    // still plays one.
    const Case cases[] = {
        {"a long swipe right", {{60.f, 60.f, 60.f}}, 2, 1},
        {"a long swipe left", {{-30.f, -90.f}}, 0, 1},
        {"a move too small to count", {{4.f, 5.f}}, 1, 0},
        {"two swipes right, the second at the wall", {{20.f}, {20.f}}, 2, 2},
        {"at the wall the same finger may still turn back", {{-20.f}, {-20.f, 30.f}}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPaoKuMode* mode = start();
        // Counted from here, so notes played by earlier cases do not matter.
        const unsigned before = notesPlayed();
        for (const auto& steps : c.swipes) {
            swipe(steps);
            frames(3);
        }
        EXPECT_EQ(mode->getLane(), c.lane);
        EXPECT_EQ(notesPlayed() - before, c.notes);
        EXPECT_FLOAT_EQ(mode->getPlayer()->getPositionX(), CPaoKuMode::laneX(c.lane));
        director()->popScene();
        frames(1);
    }
}

TEST_F(CPaoKuModeTest, OnlyTheLowerPartsOfTheTwoTilesCollide) {
    // The player's tile at the middle lane, as the game places it.
    const tf::Rect player{{190.f, 130.f}, {100.f, 100.f}};
    struct Case {
        const char* what;
        tf::Vec2 obstacleOrigin;
        bool hit;
    };
    // The player counts from y = 130 to 190 and an obstacle from its origin to 80 above it. An
    // origin of 189 therefore hits and 195 misses; from below, 40 reaches only 120 and misses,
    // while 60 reaches 140 and hits.
    const Case cases[] = {
        {"falling into the player's top 40 %", {190.f, 195.f}, false},
        {"falling just below its lower 60 %", {190.f, 189.f}, true},
        {"below the player, meeting only its own top 20 %", {190.f, 40.f}, false},
        {"below the player, within its lower 80 %", {190.f, 60.f}, true},
        {"square on", {190.f, 130.f}, true},
        {"in the next lane", {320.f, 130.f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CPaoKuMode::collides(player, {c.obstacleOrigin, {100.f, 100.f}}), c.hit)
            << c.what;
    }
}

TEST_F(CPaoKuModeTest, TheClockSpeedsUpWithEachTileUpToTwiceAndIsNormalAfterTheGame) {
    CPaoKuMode* mode = start();
    EXPECT_TRUE(mode->getTipPanel()->isVisible());
    // Two seconds, twice the wait for the first tile after a touch, so a timer already running
    // would show here.
    frames(40);
    EXPECT_TRUE(mode->getObstacles().empty()) << "nothing falls before the first touch";
    EXPECT_FLOAT_EQ(timeScale(), 1.f);

    swipe({});
    EXPECT_FALSE(mode->getTipPanel()->isVisible());
    // The first tile comes after a second.
    frames(19);
    EXPECT_TRUE(mode->getObstacles().empty());
    frames(1);
    ASSERT_EQ(mode->getObstacles().size(), 1u);
    EXPECT_FLOAT_EQ(timeScale(), 1.02f);
    EXPECT_FLOAT_EQ(mode->getObstacles().front()->getPositionY(), 900.f);

    // Spawning directly skips the waits. Each tile adds 0.02 to the scale: 1 + 25 * 0.02 = 1.5,
    // and 1 + 50 * 0.02 = 2. The last ten tiles show that it stops there.
    for (int spawn = 2; spawn <= 60; ++spawn) {
        mode->onCreateBlocks(0.f);
        if (spawn == 25) {
            EXPECT_NEAR(timeScale(), 1.5f, 1e-4);
        }
        if (spawn == 50) {
            EXPECT_FLOAT_EQ(timeScale(), 2.f);
        }
    }
    EXPECT_FLOAT_EQ(timeScale(), 2.f);

    // Standing still, the middle lane is hit sooner or later.
    for (int i = 0; i < 400 && !mode->getIsOver(); ++i) frames(1);
    ASSERT_TRUE(mode->getIsOver());
    EXPECT_FLOAT_EQ(timeScale(), 2.f) << "the result is still 1.5 s of game time away";
    ASSERT_TRUE(waitForResult());
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
}

TEST_F(CPaoKuModeTest, LeavingARunningGameBringsTheClockBackToNormal) {
    start();
    swipe({});
    // One frame past the first tile, which has raised the scale above 1.
    frames(21);
    EXPECT_GT(timeScale(), 1.f);
    director()->popScene();
    frames(1);
    EXPECT_FLOAT_EQ(timeScale(), 1.f);
}

TEST_F(CPaoKuModeTest, EachDodgedTileScoresAndTheScoreBecomesTheRecord) {
    // A stored record lower than the score to come, so the final check proves that it was
    // replaced.
    tf::UserDefault::getInstance()->setFloatForKey("paoku_new_record", 2.f);
    CPaoKuMode* mode = start();
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_19"), 1);
    swipe({});
    const float firstLinesY = mode->getLeftLines()->getFirst()->getPositionY();
    // The frame limit keeps the test from hanging if the score stops rising. The dodge comes
    // before each frame, so the swipe is made before the tiles move on.
    for (int i = 0; i < 2000 && mode->getScore() < 6 && !mode->getIsOver(); ++i) {
        dodge(mode);
        frames(1);
    }
    ASSERT_FALSE(mode->getIsOver()) << "the dodging player was hit";
    EXPECT_EQ(mode->getScore(), 6);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "6");
    EXPECT_GT(mode->getFallSpeed(), CPaoKuMode::kStartFallSpeed);
    EXPECT_NE(mode->getLeftLines()->getFirst()->getPositionY(), firstLinesY) << "lines scroll";

    // With no more dodging a tile hits in time. Tiles may still score until then, so the final
    // score is read after the hit.
    for (int i = 0; i < 600 && !mode->getIsOver(); ++i) frames(1);
    ASSERT_TRUE(mode->getIsOver());
    const int score = mode->getScore();
    // After the hit nothing moves and no touch is taken.
    const size_t falling = mode->getObstacles().size();
    const float y = mode->getObstacles().back()->getPositionY();
    swipe({60.f});
    frames(5);
    EXPECT_EQ(mode->getObstacles().size(), falling);
    EXPECT_FLOAT_EQ(mode->getObstacles().back()->getPositionY(), y);

    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 19);
    EXPECT_EQ(storedBest("paoku_new_record"), static_cast<float>(score));
}

}  // namespace
