/*
 * Drives the kuaiJian swipe game with simulated touches and checks which swipes count, how the
 * column of arrows moves on and how the game ends. The answer() helper asks which way the lowest
 * arrow wants and swipes accordingly, so the tests need not know which arrows were drawn. Sub-mode
 * 0 runs against a clock and sub-mode 2 against a marching column, while sub-mode 1 is ended here
 * by a wrong swipe. Clock and march wait for the first swipe, so a test must answer once before it
 * lets their time pass.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/catalogue/CModeTable.h"
#include "game/climbing/kuaiJian.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/ui/Tools.h"

namespace {

// A swipe of 120 points in each direction, in the game's numbering.
const tf::Vec2 kSwipes[] = {{120.f, 0.f}, {0.f, -120.f}, {-120.f, 0.f}, {0.f, 120.f}};

class kuaiJianTest : public ModeTest {
  protected:
    kuaiJian* start(int sub) {
        auto* game = static_cast<kuaiJian*>(
            CSingleton<CModeTable>::getInstance()->createScene(kuaiJian::kMode, sub));
        EXPECT_TRUE(game);
        return show(game);
    }
    // Touches down at (240, 300) and lifts off `by` away. As y grows upwards, {0, -120} ends at
    // (240, 180) and is a downward swipe.
    static void swipe(tf::Vec2 by) {
        down(240.f, 300.f);
        up(240.f + by.x, 300.f + by.y);
    }
    // The swipe the lowest arrow asks for, or with `wrong` the one a quarter turn away.
    static void answer(const kuaiJian* game, bool wrong = false) {
        // The lowest arrow comes first in the list. The list must not be empty, as front() has no
        // defined result then.
        const int asked = kuaiJian::askedDirection(game->getArrows().front());
        // The index wraps round: when 3 is asked for, the wrong swipe is (3 + 1) % 4 = 0.
        swipe(kSwipes[(asked + (wrong ? 1 : 0)) % 4]);
    }
};

TEST_F(kuaiJianTest, PlainArrowsAskForTheirWayAndReversedOnesForTheOpposite) {
    for (const bool reversed : {false, true}) {
        for (int direction = 0; direction < 4; ++direction) {
            tf::Sprite* arrow = tf::Sprite::create();
            // The tag holds the direction in its tens and the slot in its ones, so 20 means
            // direction 2 in slot 0.
            arrow->setTag(direction * 10);
            arrow->setName(reversed ? kuaiJian::kReversed : kuaiJian::kPlain);
            // The opposite lies two quarter turns on: a reversed arrow of direction 3 asks for (3
            // + 2) % 4 = 1. Of the four swipes tried below, that one alone may match.
            const int asked = reversed ? (direction + 2) % 4 : direction;
            for (int way = 0; way < 4; ++way) {
                EXPECT_EQ(kuaiJian::swipeMatches(kuaiJian::askedDirection(arrow), kSwipes[way].x,
                                                 kSwipes[way].y),
                          way == asked)
                    << (reversed ? "reversed " : "plain ") << direction << ", swipe " << way;
            }
        }
    }
    // Exactly between right and up counts for both; a swipe of no length for none.
    EXPECT_TRUE(kuaiJian::swipeMatches(kuaiJian::kRight, 50.f, 50.f));
    EXPECT_TRUE(kuaiJian::swipeMatches(kuaiJian::kUp, 50.f, 50.f));
    EXPECT_FALSE(kuaiJian::swipeMatches(kuaiJian::kDown, 50.f, 50.f));
    for (int direction = 0; direction < 4; ++direction)
        EXPECT_FALSE(kuaiJian::swipeMatches(direction, 0.f, 0.f));
}

TEST_F(kuaiJianTest, ARightSwipeBurstsTheLowestArrowAndBringsANewOneAtTheTop) {
    kuaiJian* game = start(1);
    // A copy of the list, so that the arrows can still be told apart by address once the game has
    // changed its own.
    const std::vector<tf::Sprite*> before = game->getArrows();
    const unsigned notes = notesPlayed();
    answer(game);
    EXPECT_FALSE(game->getTipPanel()->isVisible());
    EXPECT_EQ(game->getScore(), 1);
    EXPECT_EQ(notesPlayed(), notes + 1);
    // Gives the remaining arrows time to settle in their slots before their places and sizes are
    // read.
    seconds(0.5f);
    const std::vector<tf::Sprite*> after = game->getArrows();
    ASSERT_EQ(after.size(), 3u);
    // The arrows from slots 1 and 2 have moved down to 0 and 1. The newcomer is after[2], at half
    // size, while the lowest arrow has grown to full size.
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[2]);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(after[slot]->getTag() % 10, slot);
        EXPECT_NEAR(after[slot]->getPositionY(), kuaiJian::slotPosition(slot).y, 0.5f);
    }
    EXPECT_FLOAT_EQ(after[0]->getScale(), 1.f);
    EXPECT_FLOAT_EQ(after[2]->getScale(), 0.5f);
    // The direction wanted must belong to the new lowest arrow, not to the one that burst.
    EXPECT_EQ(game->getNeedDir(), kuaiJian::askedDirection(after[0]));
}

TEST_F(kuaiJianTest, AWrongSwipeEndsTheGameOnTheWrongArrowPicture) {
    kuaiJian* game = start(1);
    answer(game);
    answer(game);
    seconds(0.5f);
    // Fetched before the wrong swipe, because the failure picture is set on this same sprite and
    // depends on whether the arrow is reversed.
    tf::Sprite* lowest = game->getArrows().front();
    answer(game, true);
    EXPECT_TRUE(game->getFailed());
    const bool reversed = lowest->getName() == kuaiJian::kReversed;
    EXPECT_EQ(lowest->getDumpImage(), reversed ? "kjjt_pic_5.png" : "kjjt_pic_3.png");
    const unsigned notes = notesPlayed();
    // This swipe would be a right one, so the unchanged note count shows that the game has stopped
    // listening.
    answer(game);
    EXPECT_EQ(notesPlayed(), notes) << "no swipe counts any more";
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 32);
    EXPECT_EQ(result->getSubMode(), 1);
    // Two right swipes came before the wrong one.
    EXPECT_EQ(storedBest("kuaijian_kgaoji_new_record"), 2.f);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_32"), 1);
}

TEST_F(kuaiJianTest, TheBeginnerGameShowsOnlyPlainArrows) {
    kuaiJian* game = start(0);
    // Looks at the whole column before each of 40 swipes, so the arrows that move in are checked
    // too.
    for (int i = 0; i < 40; ++i) {
        for (const tf::Sprite* arrow : game->getArrows())
            EXPECT_EQ(arrow->getName(), kuaiJian::kPlain);
        answer(game);
        frames(1);
    }
    EXPECT_EQ(game->getScore(), 40);
}

TEST_F(kuaiJianTest, TheClockEndsTheTimedGameThirtySecondsAfterTheFirstSwipe) {
    kuaiJian* game = start(0);
    seconds(3.f);
    EXPECT_FLOAT_EQ(game->getClock().getTimeLeft(), 30.f);
    answer(game);
    // A swipe 29 seconds after the first still counts, which makes the best 2; another 1.2 seconds
    // pass the limit of 30.
    seconds(29.f);
    answer(game);
    EXPECT_FALSE(game->getStopped());
    seconds(1.2f);
    EXPECT_TRUE(game->getStopped());
    // Running out of time stops the game without marking it failed, as a wrong swipe does.
    EXPECT_FALSE(game->getFailed());
    EXPECT_TRUE(seekNodeByName(game, "timeOutSp"));
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getSubMode(), 0);
    EXPECT_EQ(storedBest("kuaijian_kchuji_new_record"), 2.f);
}

TEST_F(kuaiJianTest, TheMarchingColumnEndsTheGameWhenAnArrowReachesTheBottom) {
    kuaiJian* game = start(2);
    seconds(3.f);
    EXPECT_EQ(game->getArrows().size(), 3u) << "nothing marches before the first swipe";
    answer(game);
    ASSERT_EQ(game->getScore(), 1);
    // The next arrows, each in time.
    for (int i = 0; i < 3; ++i) {
        seconds(0.3f);
        answer(game);
    }
    EXPECT_EQ(game->getScore(), 4);
    EXPECT_FALSE(game->getFailed());
    // The column is swiped empty; left alone, the next arrow marches in and out within four
    // steps of about a second.
    seconds(1.f);
    EXPECT_FALSE(game->getFailed());
    // Runs frame by frame up to a limit, so a game that never failed would break the check below
    // instead of hanging the test.
    for (int i = 0; i < 100 && !game->getFailed(); ++i) frames(1);
    EXPECT_TRUE(game->getFailed());
    EXPECT_EQ(game->getScore(), 4);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getSubMode(), 2);
    EXPECT_EQ(storedBest("kuaijian_kzhuangjua_new_record"), 4.f);
}

TEST_F(kuaiJianTest, TheMarchQuickensToAFloorOfSixTenthsOfASecond) {
    kuaiJian* game = start(2);
    int steps = 0;
    // The margin of 1e-4 keeps a float that stops a hair above 0.6 from adding steps, and the
    // limit of 100 ends the loop if the time no longer shrinks.
    while (game->getMarchTime() > 0.6f + 1e-4f && steps < 100) {
        game->zidongHualuo(0.01f);
        ++steps;
    }
    EXPECT_NEAR(steps, 40, 1);
    // Further marches at the floor must leave the time as it is.
    for (int i = 0; i < 5; ++i) game->zidongHualuo(0.01f);
    EXPECT_FLOAT_EQ(game->getMarchTime(), 0.6f);
}

}  // namespace
