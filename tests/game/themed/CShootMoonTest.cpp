/*
 * Drives the moon-shooting mode through taps and frames of fixed length, and checks its scoring,
 * its one-rocket rule, the moon's path and its song. The scene tests get the mode from the mode
 * table through start() and place the moon by hand where they need a certain hit or a certain
 * miss. The music switch sits in a singleton shared by the tests, so it is set on both before and
 * after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "game/circle/Audio.h"
#include "game/modes/ModeTestFixture.h"
#include "game/themed/CShootMoon.h"

namespace {

class CShootMoonTest : public ModeTest {
  protected:
    void SetUp() override {
        ModeTest::SetUp();
        CSingleton<CMusicManager>::getInstance()->setIsEnablePlayMusic(true);
    }
    // The song test leaves the switch off, so it is turned on again before the fixture itself is
    // taken down.
    void TearDown() override {
        CSingleton<CMusicManager>::getInstance()->setIsEnablePlayMusic(true);
        Audio::purgeInstance();
        ModeTest::TearDown();
    }
    CShootMoon* start() { return showFromTable<CShootMoon>(CShootMoon::kMode); }
    static bool songPlaying() { return tf::AudioEngine::getInstance()->isBackgroundMusicPlaying(); }
};

TEST_F(CShootMoonTest, AHitScoresByItsDistanceToTheMoonsCentre) {
    struct Case {
        float offset;
        int points;
    };
    // The expected values fit one point per whole 10 units by which the offset falls short of 120,
    // whatever its sign: -35 leaves 85, so 8 points; 119 leaves 1, so none.
    for (const Case& c :
         {Case{0.f, 12}, Case{-35.f, 8}, Case{60.f, 6}, Case{119.f, 0}, Case{140.f, 0}})
        EXPECT_EQ(CShootMoon::pointsFor(120.f, c.offset), c.points) << c.offset;
}

TEST_F(CShootMoonTest, OneRocketAtATimeAndEveryShotSpeedsTheMoonUp) {
    CShootMoon* game = start();
    const unsigned notes = notesPlayed();
    tap(300.f, 300.f);
    ASSERT_EQ(game->getRockets().size(), 1u);
    EXPECT_EQ(notesPlayed(), notes + 1);
    EXPECT_EQ(game->getSpeedX(), CShootMoon::kStartSpeed + CShootMoon::kSpeedUpPerShot);
    EXPECT_FLOAT_EQ(game->getRockets().front()->getPositionX(), 300.f);
    tap(100.f, 300.f);
    EXPECT_EQ(game->getRockets().size(), 1u) << "a tap while a rocket flies does nothing";
    EXPECT_EQ(notesPlayed(), notes + 1);
    EXPECT_EQ(game->getSpeedX(), CShootMoon::kStartSpeed + CShootMoon::kSpeedUpPerShot);

    // Put the moon in the rocket's way: the hit scores and the next shot may go.
    tf::Sprite* rocket = game->getRockets().front();
    // The moon moves on during the frame, so the score below is checked against a lower bound
    // only.
    game->getMoon()->setPosition(rocket->getPositionX() + 10.f, rocket->getPositionY() + 40.f);
    frames(1);
    EXPECT_TRUE(game->getRockets().empty());
    EXPECT_TRUE(game->getCanShoot());
    EXPECT_GE(game->getScore(), 10);
}

TEST_F(CShootMoonTest, TheMoonStaysAboveTheLaunchLineAndAMissEndsTheGame) {
    CShootMoon* game = start();
    const float line = CShootMoon::kLaunchLine * director()->getWinSize().height;
    float lowest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        frames(1);
        const tf::Sprite* moon = game->getMoon();
        lowest = std::min(lowest, moon->getPositionY() - moon->getContentSize().height / 2.f);
    }
    // Within one frame's step of the moon.
    EXPECT_GE(lowest, line - CShootMoon::kStartSpeed * kFrame);

    // With the moon far to the left, a rocket launched at x 420 misses it.
    game->getMoon()->setPosition(60.f, 700.f);
    game->update(0.f);
    tap(420.f, 300.f);
    EXPECT_FALSE(game->getCanShoot());
    EXPECT_NE(waitForResult(), nullptr) << "the missed rocket ends the game";
}

TEST_F(CShootMoonTest, ItsSongFollowsTheMusicSwitchAndEndsWithTheMode) {
    start();
    EXPECT_TRUE(songPlaying());
    director()->popScene();
    frames(1);
    EXPECT_FALSE(songPlaying()) << "the song ends with the mode";

    CSingleton<CMusicManager>::getInstance()->setIsEnablePlayMusic(false);
    start();
    EXPECT_FALSE(songPlaying());
}

}  // namespace
