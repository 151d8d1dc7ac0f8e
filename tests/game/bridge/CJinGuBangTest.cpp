/*
 * Plays the stick-and-pillar mode through simulated touches and checks stick, ball, pillars and
 * score between frames. Most tests derive how long to hold from the pillars currently on screen,
 * then step frames until the mode is ready again, because each crossing brings a new pillar with
 * its own gap and width. The landing rule is also checked alone, as a pure function of gap, width
 * and stick length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/bridge/CJinGuBang.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"

namespace {

class CJinGuBangTest : public ModeTest {
  protected:
    CJinGuBang* start() { return show(CJinGuBang::create()); }
    // Holds a finger down for `holdFrames` frames: the stick grows 20 points a frame.
    static void hold(int holdFrames) {
        down(240.f, 400.f);
        frames(holdFrames);
        up(240.f, 400.f);
    }
    // Frames of holding that drop the stick's tip on the middle of the next pillar.
    static int framesToCross(const CJinGuBang* mode) {
        // With a gap of 100 and a pillar 50 wide the middle is 125, which rounds to 6 frames and a
        // stick of 1 + 6 * 20 = 121. The tip stays within 11 points of the middle, so this holds
        // for pillars wider than 22.
        const float middle = mode->getGap() + mode->getNextPillar()->getContentSize().width * 0.5f;
        return static_cast<int>(std::lround(middle / 20.f));
    }
    // Lets the ball roll and the world slide until a new stick may grow (or the game is over).
    void settle(CJinGuBang* mode) {
        // A lost game does not become ready again, so the limit of 60 frames is what ends the loop
        // then.
        for (int i = 0; i < 60 && !mode->getReady(); ++i) frames(1);
    }
};

// Both edges count as misses: a length equal to the gap is still short, and one equal to gap plus
// width is already long.
TEST_F(CJinGuBangTest, TheStickMustEndStrictlyOnTheNextPillar) {
    struct Case {
        float length;
        CJinGuBang::Landing landing;
    };
    // A gap of 100 before a pillar 50 wide.
    const Case cases[] = {
        {20.f, CJinGuBang::Landing::Short},      {100.f, CJinGuBang::Landing::Short},
        {100.5f, CJinGuBang::Landing::OnPillar}, {149.9f, CJinGuBang::Landing::OnPillar},
        {150.f, CJinGuBang::Landing::Long},      {260.f, CJinGuBang::Landing::Long},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CJinGuBang::landing(100.f, 50.f, c.length), c.landing) << c.length;
}

TEST_F(CJinGuBangTest, AStickOnTheNextPillarCarriesTheBallAcrossAndANewPillarSlidesIn) {
    CJinGuBang* mode = start();
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_16"), 1);
    EXPECT_TRUE(mode->getTipPanel()->isVisible());
    const float ballX = mode->getBall()->getPositionX();
    EXPECT_FLOAT_EQ(ballX + 22.f + 4.f, mode->getPillar()->getContentSize().width);
    EXPECT_FLOAT_EQ(mode->getNextPillar()->getPositionX(), 240.f);

    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        const int n = framesToCross(mode);
        down(240.f, 400.f);
        EXPECT_FALSE(mode->getTipPanel()->isVisible());
        frames(n);
        EXPECT_NEAR(mode->getStick()->getContentSize().height, 1.f + 20.f * n, 1e-2);
        EXPECT_FLOAT_EQ(mode->getStick()->getRotation(), 0.f) << "upright while it grows";
        up(240.f, 400.f);
        frames(6);
        EXPECT_FLOAT_EQ(mode->getStick()->getRotation(), 90.f) << "fallen to the right";
        // Touching while the ball rolls grows no stick.
        const unsigned notes = notesPlayed();
        hold(3);
        EXPECT_FLOAT_EQ(mode->getStick()->getRotation(), 90.f);
        settle(mode);
        ASSERT_TRUE(mode->getReady());
        EXPECT_EQ(mode->getScore(), round);
        EXPECT_EQ(notesPlayed(), notes + 1);
        EXPECT_EQ(mode->getScoreLabel()->getString(), std::to_string(round));
        EXPECT_NEAR(mode->getBall()->getPositionX(), ballX, 1e-2) << "the world slid back";
        EXPECT_LT(mode->getPillar()->getPositionX() + mode->getPillar()->getContentSize().width,
                  mode->getNextPillar()->getPositionX());
        EXPECT_LE(
            mode->getNextPillar()->getPositionX() + mode->getNextPillar()->getContentSize().width,
            480.f);
    }
}

TEST_F(CJinGuBangTest, AStickTooShortOrTooLongDropsTheBallAndEndsTheGame) {
    for (const bool tooLong : {false, true}) {
        SCOPED_TRACE(tooLong ? "too long" : "too short");
        // Cleared on each pass, otherwise the record of 1 left by the first pass would satisfy the
        // check in the second.
        tf::UserDefault::getInstance()->setFloatForKey("gunzi_new_record", 0.f);
        CJinGuBang* mode = start();
        // One good crossing first, so the game ends with a score of 1 and the gap and width read
        // below are those of the second round.
        hold(framesToCross(mode));
        settle(mode);
        ASSERT_EQ(mode->getScore(), 1);
        const float gap = mode->getGap();
        const float width = mode->getNextPillar()->getContentSize().width;
        // For a gap of 100 and a width of 50, too long is 8 + 1 = 9 frames (a stick of 181) and
        // too short is 5 - 1 = 4 frames (81). A gap under 20 would give -1, which the hold below
        // raises to 0.
        const int n = tooLong ? static_cast<int>(std::ceil((gap + width) / 20.f)) + 1
                              : static_cast<int>(gap / 20.f) - 1;
        const float ballY = mode->getBall()->getPositionY();
        hold(std::max(n, 0));
        frames(20);
        EXPECT_LT(mode->getBall()->getPositionY(), ballY - 200.f) << "the ball fell";
        EXPECT_FLOAT_EQ(mode->getStick()->getRotation(), 180.f);
        EXPECT_FALSE(mode->getReady());
        CGameFinishedScene* result = waitForResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->getMode(), 16);
        EXPECT_EQ(storedBest("gunzi_new_record"), 1.f);
        director()->popScene();
        frames(1);
    }
}

TEST_F(CJinGuBangTest, TheBackKeyLeavesTheGame) {
    start();
    dispatcher()->handleKeyReleased(tf::EventKeyboard::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), scene);
}

}  // namespace
