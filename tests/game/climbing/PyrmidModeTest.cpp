#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Layer.h"
#include "game/climbing/PlatformSp.h"
#include "game/climbing/PyrmidMode.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/ui/zokUILabel.h"

namespace {

class PyrmidModeTest : public ModeTest {
  protected:
    PyrmidMode* start() { return show(PyrmidMode::create()); }
    // Stops the sliding platform with its middle at x and drops it with a tap.
    static void dropAt(PyrmidMode* game, float x) {
        PlatformSp* moving = game->getMovingPlatform();
        moving->stopAllActions();
        moving->setPositionX(x);
        tap(240.f, 400.f);
    }
    // A perfect drop: onto the platform below, or centred for the first one.
    static void dropOnTop(PyrmidMode* game) {
        dropAt(game, game->getScore() == 0 ? 240.f : game->getLastPlatform()->getPositionX());
    }
};

struct DropCase {
    const char* what;
    float x;  // where the first platform (280 wide, left edge 100 when centred) is dropped
    bool placed;
    float width;
    float placedX;
    float leftEdge;  // of the top of the tower afterwards
};

const DropCase kFirstDrops[] = {
    {"centred: perfect", 240.f, true, 280.f, 240.f, 100.f},
    {"4 off to the right: perfect, snapped", 244.f, true, 280.f, 240.f, 100.f},
    {"4 off to the left: perfect, snapped", 236.f, true, 280.f, 240.f, 100.f},
    {"5 off to the right: the overhang is cut", 245.f, true, 275.f, 242.5f, 105.f},
    {"10 off to the left: the overhang is cut", 230.f, true, 270.f, 235.f, 100.f},
    {"an overlap of 3 still stands", 240.f + 277.f, true, 3.f, 240.f + 277.f - 138.5f, 377.f},
    {"an overlap of 2 tips over", 240.f + 278.f, false, 0.f, 0.f, 100.f},
    {"past the platform below tips over", 240.f - 300.f, false, 0.f, 0.f, 100.f},
};

TEST_F(PyrmidModeTest, TheFirstDropIsMeasuredAgainstALeftEdgeOf100) {
    for (const DropCase& c : kFirstDrops) {
        PyrmidMode* game = start();
        const unsigned notes = notesPlayed();
        PlatformSp* dropped = game->getMovingPlatform();
        dropAt(game, c.x);
        EXPECT_EQ(notesPlayed(), notes + 1) << c.what;
        EXPECT_EQ(game->getIsOver(), !c.placed) << c.what;
        EXPECT_EQ(game->getScore(), c.placed ? 1 : 0) << c.what;
        EXPECT_FLOAT_EQ(game->getLastLeftEdge(), c.leftEdge) << c.what;
        if (c.placed) {
            EXPECT_EQ(game->getLastPlatform(), dropped) << c.what;
            EXPECT_FLOAT_EQ(dropped->getContentSize().width, c.width) << c.what;
            EXPECT_FLOAT_EQ(dropped->getPositionX(), c.placedX) << c.what;
            // The next platform is as wide as what is left.
            EXPECT_FLOAT_EQ(game->getMovingPlatform()->getContentSize().width, c.width) << c.what;
        }
        director()->popScene();
        frames(1);
    }
}

TEST_F(PyrmidModeTest, LaterDropsSnapOntoThePlatformBelowAndCutItsOverhang) {
    PyrmidMode* game = start();
    dropAt(game, 250.f);  // 270 wide at 245
    dropAt(game, 248.f);  // within 5 of the one below: onto it
    EXPECT_FLOAT_EQ(game->getLastPlatform()->getPositionX(), 245.f);
    EXPECT_FLOAT_EQ(game->getLastPlatform()->getContentSize().width, 270.f);
    dropAt(game, 225.f);  // 20 off to the left
    EXPECT_FLOAT_EQ(game->getLastPlatform()->getContentSize().width, 250.f);
    EXPECT_FLOAT_EQ(game->getLastPlatform()->getPositionX(), 235.f);
    EXPECT_EQ(game->getScore(), 3);
    EXPECT_EQ(game->getScoreLabel()->getString(), "3");
}

TEST_F(PyrmidModeTest, AMissTipsOverRefusesTapsAndEndsWithTheScoreBeforeIt) {
    PyrmidMode* game = start();
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_25"), 1);
    dropAt(game, 240.f);
    dropAt(game, 240.f);
    dropAt(game, -200.f);
    EXPECT_TRUE(game->getIsOver());
    const unsigned notes = notesPlayed();
    tap(240.f, 400.f);
    EXPECT_EQ(notesPlayed(), notes);
    EXPECT_EQ(game->getScore(), 2);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), PyrmidMode::kMode);
    EXPECT_FLOAT_EQ(storedBest("pyramidMode_new_record"), 2.f);
}

TEST_F(PyrmidModeTest, TheTowerSinksToKeepTheNewPlatformUnderThreeQuarters) {
    PyrmidMode* game = start();
    for (int i = 0; i < 20; ++i) {
        dropOnTop(game);
        frames(8);
        const PlatformSp* next = game->getMovingPlatform();
        const float foot = game->getTowerLayer()->getPositionY() + next->getPositionY() -
                           next->getContentSize().height / 2.f;
        EXPECT_LE(foot, 0.75f * 800.f + 0.01f) << "after " << i + 1 << " platforms";
    }
    EXPECT_LT(game->getTowerLayer()->getPositionY(), -200.f);
}

TEST_F(PyrmidModeTest, EachPlatformSlidesALittleFasterAndLaterOnesComeInFromOutside) {
    PyrmidMode* game = start();
    // The first pass takes 1.8 s from one end to the other.
    const float first = game->getMovingPlatform()->getPositionX();
    EXPECT_TRUE(first == 140.f || first == 340.f) << first;
    frames(36);
    EXPECT_NEAR(game->getMovingPlatform()->getPositionX(), 480.f - first, 0.5f);

    for (int i = 0; i < 10; ++i) dropOnTop(game);
    // At a score of 10 a pass takes 1.6 s; the first one is a platform's width longer.
    PlatformSp* next = game->getMovingPlatform();
    const float enter = next->getPositionX();
    EXPECT_TRUE(enter == -140.f || enter == 620.f) << enter;
    frames(10);
    // From just outside to the far end, 480 points, in 1.6 s: 150 points in half a second.
    EXPECT_NEAR(std::fabs(next->getPositionX() - enter), 150.f, 2.f);
}

}  // namespace
