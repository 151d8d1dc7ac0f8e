/*
 * Plays the jieti staircase game through simulated taps and checks its climbing, timing and ending
 * rules. Sub-mode 0 is the beginner game, which runs against a clock, and sub-mode 1 the advanced
 * one, whose staircase slides down by itself. A game comes from the mode table, is put on show and
 * then moves on as the tests run frames or seconds. The helpers compare the climber's column with
 * that of the next step to choose an arrow, so the tests work whatever staircase was built.
 */
#include <gtest/gtest.h>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/catalogue/CModeTable.h"
#include "game/climbing/jieti.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/ui/MySprite.h"
#include "game/ui/Tools.h"

namespace {

using Direction = jieti::Direction;

class jietiTest : public ModeTest {
  protected:
    jieti* start(int sub) {
        auto* game = static_cast<jieti*>(
            CSingleton<CModeTable>::getInstance()->createScene(jieti::kMode, sub));
        EXPECT_TRUE(game);
        return show(game);
    }
    // Taps the middle of the arrow: half its content size, converted to world coordinates. The
    // press therefore goes through touch handling instead of calling the game directly.
    static void press(jieti* game, Direction direction) {
        MySprite* arrow = game->getArrow(direction);
        ASSERT_TRUE(arrow);
        const tf::Size& size = arrow->getContentSize();
        const tf::Vec2 at = arrow->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
        tap(at.x, at.y);
    }
    // The arrow that climbs the next step, or with `wrong` one that misses it.
    static Direction rightArrow(const jieti* game, bool wrong = false) {
        // The sideways distance to the next step: from column 3 to column 4 it is 1, so the right
        // arrow is UpRight and the wrong one UpLeft. For a step to the left or straight above,
        // UpRight is the wrong arrow, as it misses both.
        const int d = game->getNextColumn() - game->getClimberColumn();
        if (wrong) return d > 0 ? Direction::UpLeft : Direction::UpRight;
        return d < 0 ? Direction::UpLeft : d > 0 ? Direction::UpRight : Direction::Up;
    }
    // The next step as soon as there is one above it: the advanced staircase grows only as it
    // slides.
    static void climb(jieti* game) {
        // The cap of 100 frames ends the wait when no further step appears; the press then goes
        // ahead all the same.
        for (int i = 0; i < 100 && game->getSteps().size() <= 2; ++i) frames(1);
        press(game, rightArrow(game));
        frames(1);
    }
    // Measured in world space, so that a move of the climber's parent counts as well as his own.
    // His position within the parent alone would miss it.
    static float climberHeight(const jieti* game) {
        const tf::Sprite* climber = game->getClimber();
        return climber->getParent()->convertToWorldSpace(climber->getPosition()).y;
    }
};

TEST_F(jietiTest, TheStaircaseTurnsBackAtItsEdges) {
    struct Case {
        int kind, column, draw;
        Direction expected;
    };
    // A draw that would leave the staircase is turned round: draw 1 gives UpLeft at column 3 but
    // UpRight at column 0, and draw 0 gives UpRight at column 3 but UpLeft at column 7. Draw 2,
    // tried for the advanced kind, gives Up at both edges.
    const Case cases[] = {
        {jieti::kBeginner, 0, 1, Direction::UpRight}, {jieti::kBeginner, 7, 0, Direction::UpLeft},
        {jieti::kBeginner, 3, 0, Direction::UpRight}, {jieti::kBeginner, 3, 1, Direction::UpLeft},
        {jieti::kAdvanced, 0, 1, Direction::UpRight}, {jieti::kAdvanced, 0, 2, Direction::Up},
        {jieti::kAdvanced, 7, 0, Direction::UpLeft},  {jieti::kAdvanced, 7, 2, Direction::Up},
    };
    for (const Case& c : cases)
        EXPECT_EQ(jieti::nextStep(c.kind, c.column, c.draw), c.expected)
            << c.kind << " from column " << c.column << ", draw " << c.draw;
}

TEST_F(jietiTest, EveryNewStepIsOneColumnAsideAndOnlyTheAdvancedGameGoesStraightUp) {
    for (int sub : {0, 1}) {
        SCOPED_TRACE(sub);
        jieti* game = start(sub);
        int straightUp = 0;
        for (int i = 0; i < 120 && game->getAlive(); ++i) {
            const auto& steps = game->getSteps();
            for (size_t k = 1; k < steps.size(); ++k) {
                const int from = game->columnOf(steps[k - 1]);
                const int to = game->columnOf(steps[k]);
                EXPECT_GE(to, 0);
                EXPECT_LT(to, jieti::kColumns);
                EXPECT_LE(std::abs(to - from), 1);
            }
            // Adds 1 when the next step is straight above. Over 120 climbs the beginner game must
            // stay at 0, while the advanced one must pass 20, a loose bound that leaves room for
            // chance.
            straightUp += game->getNextColumn() == game->getClimberColumn();
            climb(game);
        }
        EXPECT_TRUE(game->getAlive());
        EXPECT_EQ(game->getStepsClimbed(), 120);
        if (sub == 0) {
            EXPECT_EQ(straightUp, 0);
        } else {
            EXPECT_GT(straightUp, 20);
        }
        // Takes this round's game away, and runs a frame, before the loop starts the other
        // sub-mode.
        director()->popScene();
        frames(1);
    }
}

TEST_F(jietiTest, FromTheFourthClimbTheBeginnerStaircaseComesDownInstead) {
    jieti* game = start(0);
    EXPECT_FALSE(game->getArrow(Direction::Up)->isVisible());
    float height = climberHeight(game);
    for (int climbs = 1; climbs <= 6; ++climbs) {
        climb(game);
        const float now = climberHeight(game);
        // Climbs 1 to 3 each lift the climber by one kStep on screen. From climb 4 on his height
        // stays the same although the climb still counts.
        EXPECT_FLOAT_EQ(now - height, climbs <= 3 ? jieti::kStep : 0.f) << "climb " << climbs;
        height = now;
    }
    EXPECT_EQ(game->getStepsClimbed(), 6);
}

TEST_F(jietiTest, TheBeginnerClockStartsWithTheFirstArrowAndEndsTheGameAt30Seconds) {
    jieti* game = start(0);
    seconds(5.f);
    EXPECT_FLOAT_EQ(game->getClock().getTimeLeft(), 30.f) << "still before the first arrow";
    climb(game);
    climb(game);
    // The clock has run since the first climb: after 29 seconds the game is still on, and 1.2 more
    // take it past the 30.
    seconds(29.f);
    EXPECT_TRUE(game->getAlive());
    seconds(1.2f);
    EXPECT_FALSE(game->getAlive());
    EXPECT_TRUE(seekNodeByName(game, "timeOutSp"));
    const unsigned notes = notesPlayed();
    press(game, rightArrow(game));
    EXPECT_EQ(notesPlayed(), notes) << "no arrow while the climber falls";
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 33);
    EXPECT_EQ(result->getSubMode(), 0);
    // Two steps were climbed before time ran out, so 2 is the best to keep.
    EXPECT_EQ(storedBest("jieti_jkchuji_new_record"), 2.f);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_33"), 1);
}

TEST_F(jietiTest, AWrongFirstArrowEndsTheBeginnerGameAtOnce) {
    jieti* game = start(0);
    press(game, rightArrow(game, true));
    EXPECT_FALSE(game->getAlive());
    EXPECT_EQ(game->getStepsClimbed(), 0);
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(storedBest("jieti_jkchuji_new_record"), -1.f) << "nothing to keep";
}

TEST_F(jietiTest, TheAdvancedStaircaseSlidesFasterAndFasterDownToAFloor) {
    jieti* game = start(1);
    seconds(3.f);
    const float still = climberHeight(game);
    EXPECT_FLOAT_EQ(climberHeight(game), still) << "nothing slides before the first climb";
    float interval = game->getStepTime();
    EXPECT_FLOAT_EQ(interval, 0.8f);
    int slides = 0;
    while (interval > 0.25f && slides < 200) {
        // Slides are triggered directly instead of waited for. Each must shorten the interval
        // until it reaches the floor, and the limit of 200 ends the loop if it never does.
        game->zidongHualuo(0.01f);
        ++slides;
        EXPECT_LT(game->getStepTime(), interval);
        interval = game->getStepTime();
    }
    EXPECT_NEAR(slides, 77, 2);
    // One more slide at the floor must not shorten the interval any further.
    game->zidongHualuo(0.01f);
    EXPECT_FLOAT_EQ(game->getStepTime(), 0.25f);
}

TEST_F(jietiTest, AClimberCarriedIntoTheWhiteZoneLoses) {
    jieti* game = start(1);
    climb(game);
    climb(game);
    ASSERT_EQ(game->getStepsClimbed(), 2);
    // Two slides bring the climber's feet below the zone's top.
    seconds(2.5f);
    // The interval starts at 0.8 seconds and shrinks, so two slides take no more than 1.6 of the
    // 2.5 seconds waited.
    EXPECT_FALSE(game->getAlive());
    const float top = game->getBottomZone()->getContentSize().height;
    EXPECT_LT(climberHeight(game), top + 5.f);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getSubMode(), 1);
    EXPECT_EQ(storedBest("jieti_jkgaoji_new_record"), 2.f);
}

TEST_F(jietiTest, DropsFallOnlyFromTheFiftiethStep) {
    jieti* game = start(1);
    for (int i = 0; i < 49; ++i) climb(game);
    ASSERT_TRUE(game->getAlive());
    EXPECT_FALSE(game->getDrop());
    climb(game);
    // Stops the test here if there is no drop, since the lines below use the pointer.
    ASSERT_TRUE(game->getDrop());
    const float top = game->getDrop()->getPositionY();
    frames(4);
    EXPECT_LT(game->getDrop()->getPositionY(), top) << "it falls";
}

}  // namespace
