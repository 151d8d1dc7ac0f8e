/*
 * Shoots balls at the turning disc of the Dian game and checks collisions, pin lifetime, the
 * advanced countdown, ignored taps, stored scores and ball colours. A shot lands at rotation 0, so
 * the tests steer the outcome by turning a pin there or leaving it at 180 degrees. Starting pins
 * are frozen by start, while pins placed by a shot go on turning with the disc. Time passes only
 * through frames and seconds, and the three frames inside shoot count towards it.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/data/GameData.h"
#include "game/dots/Dian.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

class DianTest : public ModeTest {
  protected:
    // The game of sub-mode `sub` (0 beginner, 1 advanced) as the mode table starts it, with
    // its starting pins held still at the top of the disc, out of the way of every shot.
    Dian* start(int sub) {
        auto* game = static_cast<Dian*>(
            CSingleton<CModeTable>::getInstance()->createScene(Dian::kMode, sub));
        EXPECT_TRUE(game);
        show(game);
        // Each pin's actions stop before it is turned, since a running rotation would move it off
        // 180 degrees again.
        for (tf::Node* stick : game->getPins()) {
            stick->stopAllActions();
            stick->setRotation(180.f);
        }
        return game;
    }
    // A tap, then the ball's flight.
    void shoot() {
        tap(240.f, 200.f);
        // Three frames are enough for the ball to land, so callers can read the score and the pins
        // straight after this.
        frames(3);
    }
};

TEST_F(DianTest, ABallLandingTooCloseToAPinEndsTheGame) {
    // Degrees between a starting pin and the landing point (straight below the disc).
    struct Case {
        float angle;
        bool fails;
    };
    // Angles on both sides of the landing point are tried: 8 degrees still collides, 20 and 25 do
    // not. The other seven starting pins stay at 180 degrees and cannot cause the failure.
    for (const Case c : {Case{0.f, true}, Case{-8.f, true}, Case{8.f, true}, Case{20.f, false},
                         Case{-25.f, false}}) {
        SCOPED_TRACE(c.angle);
        Dian* game = start(0);
        game->getPins()[3]->setRotation(c.angle);
        shoot();
        EXPECT_EQ(game->getIsOver(), c.fails);
        EXPECT_EQ(game->getScore(), 1) << "a pin, or the failed shot shown on its pin";
        // A failed ball is not added to the eight starting ones, yet the score reads 1 in both
        // outcomes. The score alone therefore cannot tell a placed pin from a failed shot.
        EXPECT_EQ(game->getPinnedBalls().size(), c.fails ? 8u : 9u);
        director()->popScene();
        frames(1);
    }
}

TEST_F(DianTest, APlacedPinTurnsWithTheDiscAndVanishesAfterEightToTwelveSeconds) {
    Dian* game = start(0);
    shoot();
    ASSERT_FALSE(game->getIsOver());
    ASSERT_EQ(game->getPins().size(), 9u);
    tf::Node* pin = game->getPins().back();
    EXPECT_EQ(game->getPinnedBalls().back()->getTag(), 9) << "the pin keeps the ball's tag";
    seconds(1.f);
    // One turn in five seconds is 360 / 5 = 72 degrees for each second.
    EXPECT_NEAR(pin->getRotation(), 72.f, 4.f) << "one turn in five seconds";
    // The two waits stop just short of 8 s and just past 12 s, so the checks hold wherever in that
    // span the pin's lifetime falls.
    seconds(6.8f);
    EXPECT_EQ(game->getPins().size(), 9u) << "still there after 7.9 s";
    seconds(4.2f);
    EXPECT_EQ(game->getPins().size(), 8u) << "gone by 12.1 s; the starting pins stay";
    EXPECT_EQ(game->getPinnedBalls().size(), 8u);
    EXPECT_EQ(game->getScore(), 1);
}

TEST_F(DianTest, TheAdvancedCountdownRunsFromTheFirstTapAndEachPinRefillsIt) {
    // Seconds between shots (the first tap starts the clock); the game must still be on
    // `aliveUntil` seconds after the first tap and over by `overBy`.
    struct Case {
        std::vector<float> gaps;
        float aliveUntil, overBy;
    };
    // The full bar lasts five seconds, so 40 percent is worth two. In the second case 3 s leave 40
    // percent, the pin lifts it to 80, and those four seconds end the game at about 7 s. The
    // limits lie 0.2 s on either side.
    const Case cases[] = {
        // A pin at once fills the clock to its cap: five seconds from there.
        {{}, 4.8f, 5.2f},
        // At 3 s about 2 s are left; the pin adds 2 more.
        {{3.f}, 6.8f, 7.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gaps.size());
        Dian* game = start(1);
        seconds(10.f);
        EXPECT_FALSE(game->getIsOver()) << "no clock before the first tap";
        EXPECT_FLOAT_EQ(game->getTimeBar()->getPercentage(), 100.f);
        shoot();
        // The first shot has already used three frames of the clock. Each gap is shortened by the
        // three frames of the shot that follows, so clock stays equal to the time since the first
        // tap.
        float clock = 3 * kFrame;
        for (float gap : c.gaps) {
            seconds(gap - 3 * kFrame);
            const float bar = game->getTimeBar()->getPercentage();
            shoot();
            clock += gap;
            // The refill stops at 100 percent. The tolerance covers what drains during the shot's
            // own three frames.
            EXPECT_NEAR(game->getTimeBar()->getPercentage(), std::min(bar + 40.f, 100.f), 2.5f);
        }
        seconds(c.aliveUntil - clock);
        EXPECT_FALSE(game->getIsOver());
        seconds(c.overBy - c.aliveUntil);
        EXPECT_TRUE(game->getIsOver());
        const int score = game->getScore();
        // Running out of time takes no point away: every pin placed counts here and in the stored
        // best, unlike the last ball of a failed shot.
        EXPECT_EQ(score, static_cast<int>(c.gaps.size()) + 1);
        tf::Node* pin = game->getPins().back();
        const float spun = pin->getRotation();
        seconds(0.2f);
        EXPECT_FLOAT_EQ(pin->getRotation(), spun) << "the disc stops";
        CGameFinishedScene* result = waitForResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->getSubMode(), 1);
        EXPECT_EQ(storedBest("PinIt_gaoji_new_record"), score);
        director()->popScene();
        frames(1);
    }
}

TEST_F(DianTest, TheBeginnerGameHasNoClock) {
    Dian* game = start(0);
    EXPECT_EQ(game->getDifficulty(), 1);
    EXPECT_FLOAT_EQ(game->getTimeBar()->getPercentage(), 0.f);
    shoot();
    // Twenty seconds are four times the length of the advanced countdown.
    seconds(20.f);
    EXPECT_FALSE(game->getIsOver());
}

TEST_F(DianTest, TapsDuringAFlightOrAfterTheEndShootNothing) {
    Dian* game = start(0);
    const unsigned notes = notesPlayed();
    // No frame runs between the two taps, so the second one arrives while the first ball is still
    // in flight.
    tap(240.f, 200.f);
    tap(240.f, 200.f);
    EXPECT_TRUE(game->getShotInFlight());
    frames(3);
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(notesPlayed(), notes + 1) << "one note per shot";

    // A pin at the landing point makes the next shot fail. That shot still plays its note, which
    // makes two; the shot tried after the end adds none.
    game->getPins()[0]->setRotation(0.f);
    shoot();
    ASSERT_TRUE(game->getIsOver());
    shoot();
    EXPECT_EQ(notesPlayed(), notes + 2);
    EXPECT_EQ(game->getQueuedBalls().size(), 5u);
}

TEST_F(DianTest, AFailedShotNeverCountsOnTheResultScreen) {
    Dian* game = start(1);
    shoot();
    // In this second the disc carries the first pin away from the landing point; without it the
    // next ball would land too close to that pin.
    seconds(1.f);
    shoot();
    game->getPins()[0]->setRotation(0.f);
    shoot();
    ASSERT_TRUE(game->getIsOver());
    EXPECT_EQ(game->getScore(), 3) << "the hit pin shows the third ball";
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 29);
    // Two balls were placed and the third failed, so the game shows 3 but the store gets 2.
    EXPECT_EQ(storedBest("PinIt_gaoji_new_record"), 2.f);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_29"), 1);
    EXPECT_EQ(tf::UserDefault::getInstance()->getIntegerForKey("chuji"), 2);
}

TEST_F(DianTest, OnlyTheDarkTileColoursGiveFourBallColours) {
    struct Case {
        tf::Color3B tile;
        bool multi;
    };
    for (const Case c :
         {Case{{11, 11, 11}, true}, Case{{42, 42, 42}, true}, Case{{200, 30, 30}, false}}) {
        // The colour is set before start so that the new game builds its queued balls from it.
        setConfigColor(c.tile);
        Dian* game = start(0);
        EXPECT_EQ(game->getMultiColour(), c.multi);
        for (tf::Sprite* ball : game->getQueuedBalls()) {
            if (c.multi) {
                // With several colours no queued ball may match the tile; with one colour every
                // queued ball has to.
                EXPECT_NE(ball->getColor(), c.tile);
            } else {
                EXPECT_EQ(ball->getColor(), c.tile);
            }
        }
        director()->popScene();
        frames(1);
    }
}

}  // namespace
