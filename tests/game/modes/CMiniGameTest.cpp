/*
 * Checks what happens when a mini-game's scene comes back on screen after another scene has
 * covered it. Games that have ended must give way to a fresh game of the same mode, while a few
 * modes start over in the same object. The tests make each game through the mode table, show it,
 * push or pop scenes on the director, and then compare the running scene and the stored play count
 * with what they were before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"
#include "game/arcade/Two.h"
#include "game/catalogue/CModeTable.h"
#include "game/climbing/SamsaraScene.h"
#include "game/data/GameData.h"
#include "game/dots/Dian.h"
#include "game/modes/ModeTestFixture.h"
#include "game/shell/CSingleton.h"

namespace {

class CMiniGameTest : public ModeTest {
  protected:
    // The mode is padded to two digits, so 19 reads the count under "playMode_19" and a single
    // digit such as 4 would read "playMode_04".
    static int playsOf(int mode) {
        char key[16];
        std::snprintf(key, sizeof key, "playMode_%02d", mode);
        return GameData::getInstance()->getPlayTimes(key);
    }
};

TEST_F(CMiniGameTest, AGameShownAgainAfterItsResultMakesWayForAFreshOneOfTheSameSubMode) {
    // The reference keeps the finished game alive once the result screen has taken over, so that
    // the same object can be shown again and compared with its successor.
    tf::RefPtr<Dian> first(
        static_cast<Dian*>(CSingleton<CModeTable>::getInstance()->createScene(Dian::kMode, 1)));
    ASSERT_TRUE(first);
    show(first.get());
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_29"), 1);
    // A shot onto a pin right at the landing point.
    first->getPins()[0]->stopAllActions();
    // The rotation is set after the pin's actions are stopped, because a running one could turn it
    // away before the shot lands.
    first->getPins()[0]->setRotation(0.f);
    tap(240.f, 200.f);
    ASSERT_TRUE(waitForResult());
    ASSERT_TRUE(first->getResultRequested());

    director()->pushScene(first.get());
    frames(3);
    auto* fresh = dynamic_cast<Dian*>(director()->getRunningScene());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, first.get());
    EXPECT_EQ(fresh->m_modeKey, "gaoji");
    EXPECT_EQ(fresh->getScore(), 0);
    EXPECT_FALSE(fresh->getIsOver());
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_29"), 2)
        << "the fresh game counts its play, the old one none";
}

TEST_F(CMiniGameTest, AGameThatEndedItsOwnWayIsReplacedWhenShownAgain) {
    struct Case {
        int mode;
        std::function<void(CMiniGame*)> end;
    };
    const Case cases[] = {
        {SamsaraScene::kMode,
         [](CMiniGame* game) { static_cast<SamsaraScene*>(game)->gameOver(); }},
        {Two::kMode, [](CMiniGame* game) { static_cast<Two*>(game)->GameOver(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        tf::RefPtr<CMiniGame> first(dynamic_cast<CMiniGame*>(
            CSingleton<CModeTable>::getInstance()->createScene(c.mode, 0)));
        ASSERT_TRUE(first);
        show(first.get());
        // Read once the first game is on screen, so its own play is already included and the extra
        // one belongs to the fresh game.
        const int plays = playsOf(c.mode);
        c.end(first.get());
        ASSERT_TRUE(waitForResult());
        director()->pushScene(first.get());
        frames(3);
        CMiniGame* fresh = dynamic_cast<CMiniGame*>(director()->getRunningScene());
        ASSERT_TRUE(fresh);
        EXPECT_NE(fresh, first.get());
        EXPECT_EQ(fresh->getPlayMode(), c.mode);
        EXPECT_EQ(playsOf(c.mode), plays + 1) << "only the fresh game counts a play";
        director()->popScene();
        frames(2);
    }
}

TEST_F(CMiniGameTest, AGameThatStartsOverInPlaceCountsAPlayEachTimeItIsShown) {
    for (const int mode : {19, 21, 22, 36}) {
        SCOPED_TRACE(mode);
        tf::Scene* game = CSingleton<CModeTable>::getInstance()->createScene(mode, 0);
        ASSERT_TRUE(game);
        show(game);
        const int plays = playsOf(mode);
        // An empty scene covers the game, and popping it brings the game back without creating a
        // new one.
        director()->pushScene(tf::Scene::create());
        frames(2);
        director()->popScene();
        frames(2);
        EXPECT_EQ(director()->getRunningScene(), game) << "the same game is on screen";
        EXPECT_EQ(playsOf(mode), plays + 1);
        director()->popScene();
        frames(2);
    }
}

}  // namespace
