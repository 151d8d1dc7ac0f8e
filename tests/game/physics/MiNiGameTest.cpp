/*
 * Plays the game in which a bird flaps against gravity and meets items that change its time or its
 * distance. Nothing moves until the start tip is ready and a tap follows, so the tests call
 * start() first, then keep the bird in the air or place an item on it and run a frame for the
 * effect. The game ends on the ground or when time runs out, and only the second shows the
 * time-out sign.
 */
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/physics/MiNiGame.h"

namespace {

class MiNiGameTest : public ModeTest {
  protected:
    void SetUp() override {
        ModeTest::SetUp();
        game = dynamic_cast<MiNiGame*>(MiNiGame::createScene());
        ASSERT_TRUE(game);
        director()->pushScene(game);
        frames(1);
    }
    // Past the start tip, with the first tap made.
    void start() {
        frames(12);
        ASSERT_TRUE(game->getReady());
        tap(240, 400);
    }
    // Flaps every few frames so the bird stays in the air, with every item out of its way.
    void flyFor(int count) {
        for (int i = 0; i < count; ++i) {
            // Repeated before each frame, since the items keep moving and new ones can arrive
            // during the flight.
            for (tf::Sprite* item : game->getItems()) item->setPositionY(-2000.f);
            if (i % 5 == 0) tap(240, 400);
            frames(1);
        }
    }
    // Puts item `index` of the first batch onto the bird as an item of `kind`.
    void meetItem(int kind) {
        // There must be an item already, so start() has to come first. Its actions are stopped
        // before it is placed, or they would carry it off the bird.
        tf::Sprite* item = game->getItems().front();
        item->stopAllActions();
        item->setTag(kind);
        item->setPosition(game->getBird()->getPosition());
    }
    bool timeOutShown() const { return game->getChildByName("timeOutSp") != nullptr; }

    MiNiGame* game = nullptr;
};

TEST_F(MiNiGameTest, TapsBeforeTheTipAreIgnoredAndTheFirstTapAfterStartsTheFlight) {
    const float y = game->getBird()->getPositionY();
    tap(240, 400);
    frames(4);
    EXPECT_FALSE(game->getReady());
    EXPECT_FLOAT_EQ(game->getBird()->getPositionY(), y);
    EXPECT_TRUE(game->getItems().empty());
    start();
    EXPECT_FALSE(game->getTip()->isVisible());
    EXPECT_FLOAT_EQ(game->getVelocity(), 700.f);
    EXPECT_EQ(game->getItems().size(), 5u);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_35"), 1);
}

TEST_F(MiNiGameTest, ABirdLeftToFallEndsOnTheGroundWithTwiceItsSecondsAsTheScore) {
    start();
    for (int i = 0; i < 100 && !game->getIsOver(); ++i) {
        for (tf::Sprite* item : game->getItems()) item->setPositionY(-2000.f);
        frames(1);
    }
    ASSERT_TRUE(game->getIsOver());
    EXPECT_FLOAT_EQ(game->getBird()->getPositionY(), 20.f);
    EXPECT_FALSE(timeOutShown());
    const int score = game->getDistanceShown();
    // The shown distance drops the fraction, so 7.9 is shown and scored as 7.
    EXPECT_EQ(score, static_cast<int>(game->getDistance()));
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getScoreLabel()->getDumpText(), std::to_string(score));
    EXPECT_FLOAT_EQ(storedBest("FlyingBird__new_record"), static_cast<float>(score));
}

TEST_F(MiNiGameTest, ALostThreeSecondsWithTwoLeftEndsTheGameAtOnceAsATimeOut) {
    start();
    flyFor(2);
    // Two seconds less three would be below zero. The game must end at once, with the bar at 0.
    game->setTimeLeft(2);
    meetItem(MiNiGame::kLessTime);
    frames(1);
    EXPECT_TRUE(game->getIsOver());
    EXPECT_TRUE(timeOutShown());
    EXPECT_FLOAT_EQ(game->getTimeBar()->getPercentage(), 0.f);
}

TEST_F(MiNiGameTest, AGainAboveThirtyKeepsTheBarFullAndItemsChangeTheDistance) {
    start();
    flyFor(2);
    meetItem(MiNiGame::kMoreTime);
    frames(1);
    // The game starts with 30 seconds, so the gain gives 33 while the bar stays at its full 100.
    EXPECT_EQ(game->getTimeLeft(), 33);
    EXPECT_FLOAT_EQ(game->getTimeBar()->getPercentage(), 100.f);
    game->setDistance(10.f);
    meetItem(MiNiGame::kDoubleDistance);
    frames(1);
    // The tolerance leaves room for the distance flown during the frame itself.
    EXPECT_NEAR(game->getDistance(), 20.f, 0.5f);
    meetItem(MiNiGame::kHalfDistance);
    frames(1);
    EXPECT_NEAR(game->getDistance(), 10.f, 0.5f);
}

TEST_F(MiNiGameTest, TheClockReadsEmptyAtTheLastSecondAndEndsOneTickLater) {
    start();
    game->setTimeLeft(1);
    // Long enough for one tick of the clock, which takes the time to 0 without ending the game.
    // The next tick ends it.
    flyFor(21);
    EXPECT_EQ(game->getTimeLeft(), 0);
    EXPECT_FLOAT_EQ(game->getTimeBar()->getPercentage(), 0.f);
    EXPECT_FALSE(game->getIsOver());
    flyFor(20);
    EXPECT_TRUE(game->getIsOver());
    EXPECT_TRUE(timeOutShown());
}

TEST_F(MiNiGameTest, DoublersComeFromTheFifthBatchOnAndAtMostSevenAGame) {
    start();
    // start() made the first batch, so these 39 bring it to 40 batches of five, or 200 items.
    for (int batch = 2; batch <= 40; ++batch) game->createItem(0.f);
    ASSERT_EQ(game->getItems().size(), 200u);
    // The first 20 items are batches one to four, which must hold no doubler.
    for (size_t i = 0; i < 20; ++i)
        EXPECT_NE(game->getItems()[i]->getTag(), MiNiGame::kDoubleDistance) << i;
    int doublers = 0;
    for (tf::Sprite* item : game->getItems())
        doublers += item->getTag() == MiNiGame::kDoubleDistance;
    EXPECT_EQ(doublers, 7);
    EXPECT_NEAR(game->getDifficulty(), 0.5f, 1e-4f);
}

}  // namespace
