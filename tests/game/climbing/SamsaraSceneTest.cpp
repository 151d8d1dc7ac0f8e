/*
 * Plays the game of a hero beside a vertical line who leaps or changes sides to avoid falling
 * blocks. Taps go through the real scene, and the tests add blocks of their own at a known height
 * above the hero, then run frames until these have passed or hit. A game spawns nothing before its
 * first tap, so start() makes that tap and waits for the leap to end. A frame is 0.05 s, which
 * turns frame counts into times.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/climbing/Block.h"
#include "game/climbing/BlockManager.h"
#include "game/climbing/Hero1.h"
#include "game/climbing/SamsaraScene.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"

namespace {

class SamsaraSceneTest : public ModeTest {
  protected:
    // A started game: the first tap (on the hero's right side) leaps, so it waits that out.
    SamsaraScene* start() {
        // The tap at x = 400 is on the hero's own side, so it leaps and stays on the right. Twenty
        // frames, one second, outlast the leap; a later tap would be ignored while it lasts.
        SamsaraScene* game = show(SamsaraScene::create());
        tap(400.f, 400.f);
        frames(20);
        return game;
    }
    // A block on one side of the line whose foot is `above` points over the hero's head.
    static Block* blockAbove(SamsaraScene* game, bool left, bool small, float above) {
        const Hero1* hero = game->getHero();
        // The hero's top is in the scene's space but the block goes into the scrolled block layer,
        // so the layer's offset is taken off. A top of 300, 20 above and a layer at -100 give 420.
        const float y =
            hero->getBoundingBox().getMaxY() + above - game->getBlockLayer()->getPositionY();
        return game->getBlockManager()->addBlock(left, small, {150, 150, 150}, {240.f, y});
    }
    static void tapSide(bool left) { tap(left ? 100.f : 380.f, 400.f); }
};

// What the player does as the block comes: nothing, a tap on the hero's own side, or a tap on the
// other side.
enum class Move { Stay, Leap, Cross };

struct DodgeCase {
    const char* what;
    bool blockLeft;  // the hero starts on the right
    bool small;
    Move move;
    bool survives;
};

const DodgeCase kDodges[] = {
    {"a small block on the hero's side hits it", false, true, Move::Stay, false},
    {"a leap clears a small block", false, true, Move::Leap, true},
    {"a long bar cannot be leapt over", false, false, Move::Leap, false},
    {"crossing the line avoids a long bar", false, false, Move::Cross, true},
    {"a block on the other side never hits", true, false, Move::Stay, true},
    {"crossing into a small block hits it", true, true, Move::Cross, false},
};

TEST_F(SamsaraSceneTest, LeapsClearSmallBlocksAndCrossingsClearLongBars) {
    // Each case needs a new game, as a hit ends it and a crossing changes the hero's side.
    for (const DodgeCase& c : kDodges) {
        SamsaraScene* game = start();
        ASSERT_FALSE(game->getHero()->isLeft());
        blockAbove(game, c.blockLeft, c.small, 20.f);
        if (c.move == Move::Leap) tapSide(false);
        if (c.move == Move::Cross) tapSide(true);
        frames(12);  // 0.6 s: the block has passed the hero
        EXPECT_EQ(!game->getIsGameOver(), c.survives) << c.what;
        EXPECT_EQ(game->getHero()->isVisible(), c.survives) << c.what;
        director()->popScene();
        frames(1);
    }
}

TEST_F(SamsaraSceneTest, ATapDuringALeapDoesNothingNotEvenANote) {
    SamsaraScene* game = show(SamsaraScene::create());
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_23"), 1);
    EXPECT_TRUE(game->getLeftTip()->isVisible());
    const unsigned notes = notesPlayed();
    tapSide(false);
    EXPECT_FALSE(game->getLeftTip()->isVisible());
    EXPECT_TRUE(game->getHero()->getIsJumping());
    // Both sides are tried in mid-leap. Neither tap may add a note or move the hero across the
    // line, so the count stays one above the start.
    tapSide(true);
    tapSide(false);
    EXPECT_EQ(notesPlayed(), notes + 1);
    EXPECT_FALSE(game->getHero()->isLeft());
    frames(20);
    EXPECT_FALSE(game->getHero()->getIsJumping());
    EXPECT_FLOAT_EQ(game->getHero()->getRotation(), 0.f);
    EXPECT_FLOAT_EQ(game->getHero()->getPositionX(), 251.f);
    tapSide(true);
    EXPECT_TRUE(game->getHero()->isLeft());
    // The hero stands 11 points from the line at 240: at 251 on the right and 229 on the left.
    EXPECT_FLOAT_EQ(game->getHero()->getPositionX(), 229.f);
    EXPECT_EQ(notesPlayed(), notes + 2);
}

TEST_F(SamsaraSceneTest, BlocksComeAtOnceGrowFasterAndAreUsedAgain) {
    SamsaraScene* game = show(SamsaraScene::create());
    frames(20);
    EXPECT_TRUE(game->getBlockManager()->getActiveBlocksVec().empty());  // nothing before a tap
    game->getHero()->setIsActive(true);
    tapSide(true);
    frames(1);
    EXPECT_FALSE(game->getBlockManager()->getActiveBlocksVec().empty());
    // Keep the hero out of harm's way and let the game run 40 s.
    for (int i = 0; i < 800; ++i) {
        // 800 frames of 0.05 s make the 40 s. The hero is moved far to the left again before each
        // frame, so no block can reach it while speed, spawn interval and leap time change.
        game->testColision();
        if (game->getIsGameOver()) break;
        game->getHero()->setPositionX(-1000.f);
        frames(1);
    }
    ASSERT_FALSE(game->getIsGameOver());
    EXPECT_NEAR(game->getBlockSpeed(), -800.f, 1.f);
    EXPECT_NEAR(game->getSpawnInterval(), 0.511f, 0.002f);
    EXPECT_NEAR(game->getJumpTime(), 0.383f, 0.002f);
    // At most a window's worth of blocks was ever made.
    EXPECT_LT(game->getBlockManager()->getPoolSize(), 40u);
    // One length each half second.
    EXPECT_NEAR(game->getCurLength(), 80, 1);
}

TEST_F(SamsaraSceneTest, TheEndShakesTheBlocksAndKeepsTheBestLength) {
    SamsaraScene* game = start();
    frames(10);  // before the first blocks come down to the hero
    ASSERT_FALSE(game->getIsGameOver());
    // With 0 points of clearance the block's foot is level with the hero's head, so two frames are
    // enough for the hit.
    blockAbove(game, false, true, 0.f);
    frames(2);
    ASSERT_TRUE(game->getIsGameOver());
    // The length is read before waiting for the result screen, which takes the game's place. About
    // 1.5 s have passed at one length each half second, so at least 2 leaves some margin.
    const int length = game->getCurLength();
    EXPECT_GE(length, 2);
    EXPECT_EQ(tf::UserDefault::getInstance()->getIntegerForKey("lunhui_bestLength"), length);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), SamsaraScene::kMode);
    EXPECT_FLOAT_EQ(storedBest("lunui_new_record"), static_cast<float>(length));
}

}  // namespace
