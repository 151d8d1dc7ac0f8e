#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/results/ResultHandOff.h"

namespace {

class ResultHandOffTest : public ModeTest {
  protected:
    // A game scene on the stack, handing over `facts` as it ends.
    CGameFinishedScene* handOver(const ResultHandOff& facts) {
        tf::Scene* game = show(tf::Scene::create());
        facts.replace(game);
        return waitForResult();
    }
};

TEST_F(ResultHandOffTest, EachKindOfScoreReachesTheResultScreenAsItIs) {
    using Kind = ResultHandOff::Kind;
    CGameFinishedScene* count = handOver({.mode = 37, .recordKey = "count", .score = 12.f});
    ASSERT_TRUE(count);
    EXPECT_EQ(count->getMode(), 37);
    EXPECT_FLOAT_EQ(storedBest("count_new_record"), 12.f);

    // Seconds: the first time is a best, a slower one is not, a faster one is.
    for (float seconds : {40.f, 50.f, 30.f}) {
        ASSERT_TRUE(handOver({.recordKey = "time", .score = seconds, .kind = Kind::FewestMinutes}));
    }
    EXPECT_FLOAT_EQ(storedBest("time_new_record"), 30.f);

    CGameFinishedScene* failed =
        handOver({.recordKey = "failed", .score = 5.f, .kind = Kind::Failed});
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->getIsFailed());
    EXPECT_FLOAT_EQ(storedBest("failed_new_record"), -1.f);
}

TEST_F(ResultHandOffTest, AGameThatLeftBeforeItsResultCameGetsNone) {
    // The third finished game waits for an ad first, so its result comes later.
    GameData::getInstance()->setCountNumber(2);
    tf::Scene* game = show(tf::Scene::create());
    ResultHandOff{.mode = 22, .recordKey = "left", .score = 3.f}.replace(game);
    director()->popScene();
    frames(20);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_FLOAT_EQ(storedBest("left_new_record"), -1.f);
}

}  // namespace
