#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/PicturePreload.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/rating/CRateDialog.h"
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
    static bool holdsRatePrompt(tf::Node* node) {
        if (dynamic_cast<CRateDialog*>(node)) return true;
        for (tf::Node* child : node->getChildren()) {
            if (holdsRatePrompt(child)) return true;
        }
        return false;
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

// A game preloads only the pictures every result screen shows; the hand-over decodes those
// of a lost game and of the rate prompt itself. With both lists in, the rarest screen (a lost
// game with the prompt over it) decodes nothing more, and the lost game's pictures were not
// there before the game ended.
TEST_F(ResultHandOffTest, ALostGameWithTheRatePromptShowsOnlyPicturesDecodedBeforeIt) {
    tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("platform.plist");
    tf::TextureCache* textures = tf::TextureCache::getInstance();
    bool ready = false;
    tf::PicturePreload::load(CGameFinishedScene::pictures(), [&] { ready = true; });
    frames(2);
    ASSERT_TRUE(ready);
    const std::vector<std::string> lost = CGameFinishedScene::occasionalPictures(true);
    EXPECT_TRUE(std::any_of(lost.begin(), lost.end(), [&](const std::string& picture) {
        return textures->getTextureForKey(picture) == nullptr;
    })) << "a lost game's pictures are held through every game";

    // The game that ends next is the one the prompt waits for (not a third one, with its ad).
    GameData* data = GameData::getInstance();
    data->setYuanYi(true);
    data->setYuanyiNum(7);
    data->setCountNumber(7);
    const std::vector<std::string> withPrompt = CGameFinishedScene::occasionalPictures(true);
    ASSERT_GT(withPrompt.size(), lost.size());
    data->setCountNumber(6);
    ready = false;
    tf::PicturePreload::load(withPrompt, [&] { ready = true; });
    frames(2);
    ASSERT_TRUE(ready);
    const size_t before = textures->getTextureCount();

    CGameFinishedScene* failed =
        handOver({.recordKey = "lost", .kind = ResultHandOff::Kind::Failed});
    ASSERT_TRUE(failed);
    frames(40);
    EXPECT_TRUE(failed->getIsFailed());
    EXPECT_TRUE(holdsRatePrompt(failed)) << "the rate prompt did not open over the result screen";
    EXPECT_EQ(textures->getTextureCount(), before);
}

}  // namespace
