/*
 * Taps balls in a game of three turning rings and checks the odd ball, the time bar, the score and
 * the ways a game ends. A test opens the game with start and taps the outer ring, which is the
 * front of the ring list; a tap that does not end the game moves the next ring to the front. The
 * first tap also starts the bar draining, so exact bar values are read before further frames run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/lanes/CBallTable.h"
#include "game/lanes/CRotationBall.h"
#include "game/modes/ModeTestFixture.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

class CRotationBallTest : public ModeTest {
  protected:
    CRotationBall* start() { return show(CRotationBall::create()); }
    // Returns the first ball that is odd or not, as asked, or null if the ring has none; tapBall
    // turns that null into a test failure.
    static zokUISpriteEx* ball(const CBallTable* ring, bool odd) {
        for (zokUISpriteEx* b : ring->getAllBall()) {
            if ((b->getTag() == CBallTable::kOddTag) == odd) return b;
        }
        return nullptr;
    }
    static void tapBall(const zokUISpriteEx* b) {
        // Leaves just this helper on a null ball; the calling test records the failure and goes
        // on.
        ASSERT_TRUE(b);
        const tf::Size& size = b->getContentSize();
        // Rings turn and change scale, so the ball's centre is worked out at the moment of the
        // tap. A point kept from an earlier frame could miss.
        const tf::Vec2 at = b->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
        tap(at.x, at.y);
    }
    static void tapOuter(CRotationBall* mode, bool odd) {
        tapBall(ball(mode->getRings().front(), odd));
    }
    static float bar(CRotationBall* mode) { return mode->getTimeBar()->getPercentage(); }
};

TEST_F(CRotationBallTest, EveryRingHasExactlyOneOddBallAmongFiveOfOneColour) {
    for (int seed = 1; seed <= 20; ++seed) {
        // A fixed seed per round makes the choice of colours and of the odd ball repeatable, and
        // the failure message names the seed.
        tf::Random::seed(seed);
        CBallTable* ring = CBallTable::create();
        ASSERT_TRUE(ring->initWithCount(6));
        ASSERT_EQ(ring->getAllBall().size(), 6u);
        int odd = 0;
        std::set<std::tuple<int, int, int>> common;
        for (const zokUISpriteEx* b : ring->getAllBall()) {
            EXPECT_NEAR(b->getPosition().length(), CBallTable::kRadius, 1e-3);
            if (b->getTag() == CBallTable::kOddTag) {
                ++odd;
            } else {
                const tf::Color3B c = b->getColor();
                // Equal colours fall together in the set, so one entry at the end means that the
                // ordinary balls all match.
                common.insert({c.r, c.g, c.b});
            }
        }
        EXPECT_EQ(odd, 1) << "seed " << seed;
        EXPECT_EQ(common.size(), 1u) << "seed " << seed;
    }
}

TEST_F(CRotationBallTest, TheBarGainsOnARightTapLosesAQuarterOnAWrongOneAndStaysInItsRange) {
    struct Case {
        const char* what;
        float barBefore;
        bool odd;
        float barAfter;
        int score;
    };
    // A right tap adds 10 and a wrong one takes 25, held between 0 and 100: 95 + 10 stops at 100
    // and 20 - 25 stops at 0.
    const Case cases[] = {
        {"a right tap", 50.f, true, 60.f, 1},
        {"a right tap near the top", 95.f, true, 100.f, 1},
        {"a wrong tap", 60.f, false, 35.f, 0},
        {"a wrong tap with less than a quarter left", 20.f, false, 0.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRotationBall* mode = start();
        mode->getTimeBar()->setPercentage(c.barBefore);
        // Taken before the tap, to tell afterwards that this very ring has moved up to the front.
        const CBallTable* middle = *std::next(mode->getRings().begin());
        const unsigned notes = notesPlayed();
        tapOuter(mode, c.odd);
        EXPECT_FLOAT_EQ(bar(mode), c.barAfter);
        EXPECT_EQ(mode->getScore(), c.score);
        // A right tap plays one note and a wrong one none, so the expected count equals the score.
        EXPECT_EQ(notesPlayed() - notes, static_cast<unsigned>(c.score));
        EXPECT_FALSE(mode->getIsOver());
        // Either way the rings advance: the middle ring is the outer one now.
        ASSERT_EQ(mode->getRings().size(), 3u);
        EXPECT_EQ(mode->getRings().front(), middle);
        EXPECT_FLOAT_EQ(mode->getSpinTime(), CRotationBall::kStartSpinTime - 0.05f);
        if (!c.odd) {
            EXPECT_GT(mode->getNumberOfRunningActions(), 0u) << "the screen shakes";
        }
        // Gives 0.3 s for the rings to reach their new sizes, for the shake to end and for the
        // drain to notice an empty bar.
        frames(6);
        EXPECT_FLOAT_EQ(mode->getRings().front()->getScale(), 1.2f);
        EXPECT_FLOAT_EQ(mode->getRings().back()->getScale(), 0.2f);
        // An empty bar runs dry at the next tick of the drain.
        EXPECT_EQ(mode->getIsOver(), c.barAfter <= 5.f);
        EXPECT_EQ(mode->getPosition(), tf::Vec2(0.f, 0.f)) << "the shake puts the screen back";
        director()->popScene();
        frames(1);
    }
}

TEST_F(CRotationBallTest, AWrongTapOnAnEmptyBarEndsTheGame) {
    CRotationBall* mode = start();
    mode->getTimeBar()->setPercentage(20.f);
    tapOuter(mode, false);
    EXPECT_FLOAT_EQ(bar(mode), 0.f);
    EXPECT_FALSE(mode->getIsOver());
    const CBallTable* outer = mode->getRings().front();
    // No frame runs between the two taps, so it is the second wrong tap that ends the game and not
    // the drain.
    tapOuter(mode, false);
    EXPECT_TRUE(mode->getIsOver());
    EXPECT_EQ(mode->getRings().front(), outer) << "no more rings advance";
    // Later taps reach nothing.
    tapOuter(mode, true);
    EXPECT_EQ(mode->getScore(), 0);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 21);
}

TEST_F(CRotationBallTest, OnlyTheOuterRingTakesTapsAndTheFirstTapStartsTheDrain) {
    CRotationBall* mode = start();
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_21"), 1);
    // A reference to the game's own list, so front() follows the rings as they advance.
    const auto& rings = mode->getRings();
    // Taps on the inner rings, right or wrong, neither score nor count as the first tap: the tip
    // stays and the bar does not drain.
    tapBall(ball(*std::next(rings.begin()), true));
    tapBall(ball(rings.back(), false));
    EXPECT_EQ(mode->getScore(), 0);
    EXPECT_TRUE(mode->getTipPanel()->isVisible());
    frames(40);
    EXPECT_FLOAT_EQ(bar(mode), 100.f) << "still before the first tap";

    // Neighbouring rings turn opposite ways.
    const float r0 = rings.front()->getRotation();
    const float r1 = (*std::next(rings.begin()))->getRotation();
    // A negative product means opposite signs, and it also fails if either ring has not turned at
    // all.
    EXPECT_LT(r0 * r1, 0.f);

    tapOuter(mode, false);
    EXPECT_FALSE(mode->getTipPanel()->isVisible());
    frames(40);  // two seconds: ten per cent each
    // The wrong tap takes 100 to 75, then two seconds of drain take 20, leaving 55. The tolerance
    // allows for the drain working in ticks.
    EXPECT_NEAR(bar(mode), 75.f - 20.f, 0.6f);
}

TEST_F(CRotationBallTest, ABarRunningDryBurstsTheRingsAndTheScoreBecomesTheRecord) {
    CRotationBall* mode = start();
    for (int i = 0; i < 3; ++i) {
        tapOuter(mode, true);
        // A quarter of a second between taps lets the next ring move into place.
        frames(5);
    }
    EXPECT_EQ(mode->getScore(), 3);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "3");
    // At ten per cent a second, 6 lasts about 0.6 s or 12 frames: two that must not end the game,
    // then at most ten more.
    mode->getTimeBar()->setPercentage(6.f);
    frames(2);
    EXPECT_FALSE(mode->getIsOver());
    for (int i = 0; i < 10 && !mode->getIsOver(); ++i) frames(1);
    ASSERT_TRUE(mode->getIsOver());
    // Gives the rings 0.85 s to shrink below a tenth of their size.
    frames(17);
    for (const CBallTable* ring : mode->getRings()) EXPECT_LT(ring->getScale(), 0.1f);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 21);
    EXPECT_EQ(storedBest("xuanmu_new_record"), 3.f);
}

}  // namespace
