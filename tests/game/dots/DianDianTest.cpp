/*
 * Plays the DianDian game through real scenes: the fixture starts one from the mode table, pins
 * the ball in play at a chosen offset, taps, then runs frames and reads score, dot, balls and
 * stored results. Tests control the outcome through holdBall and shoot, so where a ball would have
 * moved on its own does not matter. A held ball serves one shot that finishes it; the next shot
 * needs holdBall again on the new front ball. Tests that loop over cases pop each scene before
 * starting the next.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/dots/DianDian.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"

namespace {

class DianDianTest : public ModeTest {
  protected:
    void SetUp() override {
        ModeTest::SetUp();
        // The dot flies 1000 points a second: frames as short as a screen's.
        director()->setFixedDeltaTime(1.f / 60.f);
    }
    DianDian* start(int sub) {
        auto* game = static_cast<DianDian*>(
            CSingleton<CModeTable>::getInstance()->createScene(DianDian::kMode, sub));
        EXPECT_TRUE(game);
        return show(game);
    }
    // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames and 9.5 s gives 570.
    static void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
    // The ball in play held still `dx` points beside the dot's line, high above it.
    static tf::Sprite* holdBall(DianDian* game, float dx, int tag) {
        tf::Sprite* ball = game->getBalls().front();
        // The ball's own movement has to stop first, or its actions would carry it away from the
        // position set below.
        ball->stopAllActions();
        ball->setScale(2.f / 3.f);
        ball->setTag(tag);
        const tf::Size& size = ball->getContentSize();
        const tf::Vec2 dot = game->getDot()->convertToWorldSpace(
            {game->getDot()->getContentSize().width * 0.5f, 0.f});
        ball->setPosition(dot.x + dx - size.width * (0.5f - ball->getAnchorPoint().x), 600.f);
        return ball;
    }
    // A shot, and the frames of its flight up to a hit or the top.
    static void shoot(DianDian* game) {
        tap(100.f, 100.f);
        // Sixty frames are one second, or 1000 points of flight, so the loop is bounded even if
        // the shot is never reported as finished. Returning on a scene change keeps the loop
        // condition from reading game after it has left the screen.
        for (int i = 0; i < 60 && game->getShotInFlight(); ++i) {
            frames(1);
            // A shot that reaches the top ends the game, which makes way for the result.
            if (director()->getRunningScene() != game) return;
        }
    }
};

TEST_F(DianDianTest, TheDotWaitsForTheFirstTapAndOneShotFliesAtATime) {
    DianDian* game = start(0);
    const float rest = game->getDot()->getPositionY();
    seconds(2.f);
    EXPECT_FLOAT_EQ(game->getDot()->getPositionY(), rest) << "no sinking before the first tap";
    EXPECT_TRUE(game->getHint()->isVisible());
    // At 200 points to the side the ball is out of the shot's way, so the dot is still flying when
    // the second tap comes.
    holdBall(game, 200.f, DianDian::kNormal);
    tap(100.f, 100.f);
    EXPECT_FALSE(game->getHint()->isVisible());
    seconds(0.1f);
    const float flying = game->getDot()->getPositionY();
    // Six frames at 1/60 s cover 100 points; the tolerance of 20 is a little more than one frame's
    // 16.7 points.
    EXPECT_NEAR(flying - rest, 100.f, 20.f) << "1000 points a second";
    tap(100.f, 100.f);
    frames(1);
    // A restart would put the dot about one frame above its rest, well below the height it had
    // already reached.
    EXPECT_GT(game->getDot()->getPositionY(), flying) << "a second tap does not restart it";
}

TEST_F(DianDianTest, AHitScoresByHowCloseItIsToTheBallsCentreLine) {
    struct Case {
        int tag;
        float dx;
        int points;
        // The ball is still in play afterwards, with this tag.
        int tagAfter;
    };
    // Offsets on both sides show that only the distance counts: 7 points away still earns 3, while
    // 20 and 35 earn 1. A kDouble ball earns nothing on its first hit and turns into
    // kDoubleHitOnce, whose hit at 20 points away earns 5. A tagAfter of 0 means that the ball is
    // used up.
    const Case cases[] = {
        {DianDian::kNormal, 0.f, 3, 0},
        {DianDian::kNormal, -7.f, 3, 0},
        {DianDian::kNormal, 20.f, 1, 0},
        {DianDian::kNormal, -35.f, 1, 0},
        {DianDian::kDoubleHitOnce, 20.f, 5, 0},
        {DianDian::kDouble, 0.f, 0, DianDian::kDoubleHitOnce},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " at " << c.dx);
        DianDian* game = start(1);
        tf::Sprite* ball = holdBall(game, c.dx, c.tag);
        const unsigned notes = notesPlayed();
        shoot(game);
        EXPECT_FALSE(game->getIsOver());
        EXPECT_EQ(game->getScore(), c.points);
        // The hit on a kDouble ball plays its note too, although it adds no points.
        EXPECT_EQ(notesPlayed(), notes + 1);
        EXPECT_FLOAT_EQ(game->getDot()->getPositionY(), game->dotStart().y) << "back at rest";
        ASSERT_EQ(game->getBalls().size(), 1u);
        if (c.tagAfter) {
            EXPECT_EQ(game->getBalls().front(), ball);
            EXPECT_EQ(ball->getTag(), c.tagAfter);
        } else {
            // The held ball stood at height 600, so another height means that front() is no longer
            // that ball.
            EXPECT_NE(game->getBalls().front()->getPositionY(), 600.f) << "a new ball comes";
        }
        director()->popScene();
        frames(1);
    }
}

TEST_F(DianDianTest, AShotThatMissesEndsTheGameAtTheTop) {
    DianDian* game = start(0);
    holdBall(game, 0.f, DianDian::kNormal);
    shoot(game);
    ASSERT_EQ(game->getScore(), 3);
    // The first hit brought a new ball, which is held 90 points aside, beyond the 35 that still
    // count as a hit. The 3 points already earned are what the store must keep.
    holdBall(game, 90.f, DianDian::kNormal);
    shoot(game);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 27);
    EXPECT_EQ(result->getSubMode(), 0);
    EXPECT_EQ(storedBest("Dian_Dchuji_new_record"), 3.f);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_27"), 1);
}

TEST_F(DianDianTest, ADotLeftAloneSinksOntoTheGroundAndBursts) {
    DianDian* game = start(1);
    holdBall(game, 20.f, DianDian::kNormal);
    shoot(game);
    ASSERT_EQ(game->getScore(), 1);
    // 210 points from rest down to the ground bar, at 21 points a second.
    seconds(9.5f);
    // After 9.5 s the dot has sunk about 199.5 of its 210 points. The next 0.6 s take it past the
    // ten seconds that the whole way needs.
    EXPECT_FALSE(game->getIsOver());
    EXPECT_LT(game->getDot()->getPositionY(), game->dotStart().y - 150.f);
    seconds(0.6f);
    EXPECT_TRUE(game->getIsOver());
    EXPECT_EQ(game->getDot()->getOpacity(), 0);
    // A tap after the burst must not bring a new shot: the result still stores the single point.
    tap(100.f, 100.f);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getSubMode(), 1);
    EXPECT_EQ(storedBest("Dian_Dgaoji_new_record"), 1.f);
}

TEST_F(DianDianTest, BallsThatTakeTwoHitsComeOnlyInTheAdvancedGameFrom21Points) {
    struct Case {
        int sub;
        int score;
        int fewest, most;
    };
    // The scores 21 and 20 sit on either side of the threshold, and the beginner game stays
    // without such balls even at 40. The range of 30 to 75 in 200 balls, 15 to 37.5 percent,
    // leaves room for chance.
    for (const Case c : {Case{1, 21, 30, 75}, Case{1, 20, 0, 0}, Case{0, 40, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "sub " << c.sub << ", score " << c.score);
        DianDian* game = start(c.sub);
        game->setScore(c.score);
        int doubles = 0;
        for (int i = 0; i < 200; ++i) {
            game->addDaqiu();
            // Each call puts its ball at the back of the list, so reading back() counts every
            // added ball once.
            doubles += game->getBalls().back()->getTag() == DianDian::kDouble;
        }
        EXPECT_GE(doubles, c.fewest);
        EXPECT_LE(doubles, c.most);
        director()->popScene();
        frames(1);
    }
}

}  // namespace
