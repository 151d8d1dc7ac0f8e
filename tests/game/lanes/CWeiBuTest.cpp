/*
 * Moves a player over a grid of three columns and three rows and checks swipes, flyers, the
 * crystal and the end of a game. Cells are (column, row) with row 0 at the bottom, and the player
 * starts at (1, 1). The first touch makes flyers come on a timer, so a test that needs a quiet
 * grid either leaves that touch out or unschedules "createBall" after it. Flyers can then be
 * launched by hand along a chosen row or column.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameData.h"
#include "game/lanes/CWeiBu.h"
#include "game/modes/ModeTestFixture.h"

namespace {

class CWeiBuTest : public ModeTest {
  protected:
    // Shown, with the first touch (which starts the flyers) made.
    CWeiBu* start() {
        CWeiBu* mode = show(CWeiBu::create());
        tap(240.f, 100.f);
        return mode;
    }
    // One finger drawn by each step in turn, a frame apart.
    static void swipe(const std::vector<tf::Vec2>& steps) {
        tf::Vec2 at{240.f, 100.f};
        down(at.x, at.y);
        for (const tf::Vec2& d : steps) {
            at = at + d;
            move(at.x, at.y);
        }
        up(at.x, at.y);
        // Lets the player arrive in its cell before the next swipe or a check of its position.
        frames(3);
    }
    // Moves the player to (column, row) one cell at a time.
    static void walkTo(CWeiBu* mode, int column, int row) {
        // Reads the player's cell again after each swipe. The target must lie within 0 to 2: a
        // swipe at the edge moves nothing, so the loop would not end for a cell outside the grid.
        while (mode->getPlayerCol() != column)
            swipe({{mode->getPlayerCol() < column ? 30.f : -30.f, 0.f}});
        while (mode->getPlayerRow() != row)
            swipe({{0.f, mode->getPlayerRow() < row ? 30.f : -30.f}});
    }
    static void expectAt(CWeiBu* mode, int column, int row) {
        EXPECT_EQ(mode->getPlayerCol(), column);
        EXPECT_EQ(mode->getPlayerRow(), row);
        // Compares the drawn position as well, so a player that changed cell but has not arrived
        // there fails.
        EXPECT_EQ(mode->getPlayer()->getPosition(), mode->cellCentre(column, row));
    }
};

TEST_F(CWeiBuTest, ASwipeMovesOneCellAlongItsLongerSideAndNotPastTheEdge) {
    struct Case {
        const char* what;
        std::vector<std::vector<tf::Vec2>> swipes;
        int column, row;
        unsigned notes;
    };
    // For {12, -20} the vertical part is the longer, so the player goes down to row 0. A swipe
    // against the edge plays no note, and one finger moves one cell even if it goes on, as the
    // last case shows.
    const Case cases[] = {
        {"right", {{{30.f, 4.f}}}, 2, 1, 1},
        {"down, the longer side", {{{12.f, -20.f}}}, 1, 0, 1},
        {"up twice, the second at the top edge", {{{0.f, 30.f}}, {{0.f, 30.f}}}, 1, 2, 1},
        {"left twice, the second at the edge", {{{-30.f, 0.f}}, {{-30.f, 0.f}}}, 0, 1, 1},
        {"too short to count", {{{10.f, -9.f}}}, 1, 1, 0},
        {"a long swipe during the move", {{{30.f, 0.f}, {30.f, 0.f}, {0.f, 30.f}}}, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWeiBu* mode = start();
        const unsigned notes = notesPlayed();
        for (const auto& steps : c.swipes) swipe(steps);
        expectAt(mode, c.column, c.row);
        EXPECT_EQ(notesPlayed() - notes, c.notes);
        director()->popScene();
        frames(1);
    }
}

TEST_F(CWeiBuTest, FlyersCrossTheWindowAlongARowOrAColumnAndAreGoneAfterwards) {
    // Shown without the first touch, so no timed flyers mix with the launched ones and the count
    // of one below is exact.
    CWeiBu* mode = show(CWeiBu::create());
    struct Case {
        CWeiBu::Flight flight;
        int line;
        tf::Vec2 start;
        tf::Vec2 step;  // per second
    };
    // Two opposite corners give all the lines needed: the rows and columns numbered 0 and 2.
    const tf::Vec2 left = mode->cellCentre(0, 0);
    const tf::Vec2 right = mode->cellCentre(2, 2);
    // The line is a row for Right and Left and a column for Up and Down. Flyers start 50 outside
    // the window, at -50 or 530 across and -50 or 850 upward.
    const Case cases[] = {
        {CWeiBu::Flight::Right, 0, {-50.f, left.y}, {212.f, 0.f}},
        {CWeiBu::Flight::Left, 2, {530.f, right.y}, {-212.f, 0.f}},
        {CWeiBu::Flight::Up, 2, {right.x, -50.f}, {0.f, 340.f}},
        {CWeiBu::Flight::Down, 0, {left.x, 850.f}, {0.f, -340.f}},
    };
    for (const Case& c : cases) {
        tf::Sprite* flyer = mode->launch(c.flight, c.line);
        EXPECT_EQ(flyer->getPosition(), c.start);
        EXPECT_EQ(flyer->getColor(), tf::Color3B::BLACK);
        // Twenty frames are one second, so the flyer has gone one whole step: to the right from
        // -50 to 162, upward from -50 to 290.
        frames(20);
        EXPECT_NEAR(flyer->getPositionX(), c.start.x + c.step.x, 0.5f);
        EXPECT_NEAR(flyer->getPositionY(), c.start.y + c.step.y, 0.5f);
        EXPECT_EQ(mode->getFlyers().size(), 1u);
        // After 51 frames, 2.55 s, a flyer going right would be near x = 491 and one going up near
        // y = 817; by then it must have left the list.
        frames(31);
        EXPECT_TRUE(mode->getFlyers().empty());
    }
}

TEST_F(CWeiBuTest, ReachingTheCrystalScoresAndItNeverComesBackUnderThePlayer) {
    for (int seed = 1; seed <= 6; ++seed) {
        tf::Random::seed(seed);
        CWeiBu* mode = start();
        // No flyers disturb the walk.
        mode->unschedule("createBall");
        const tf::Vec2 crystal = mode->getCrystal()->getPosition();
        EXPECT_NE(crystal, mode->cellCentre(1, 1)) << "the first crystal is never in the middle";
        // The limit of ten walks ends the test with a failure, not a hang, if reaching the crystal
        // stops scoring.
        for (int walk = 0; walk < 10 && mode->getScore() < 5; ++walk) {
            const int score = mode->getScore();
            int column = 0;
            int row = 0;
            for (int c = 0; c < 3; ++c) {
                for (int r = 0; r < 3; ++r) {
                    // The crystal's cell is found by comparing its position with each cell's
                    // centre, which works because it stands exactly on one.
                    if (mode->cellCentre(c, r) == mode->getCrystal()->getPosition()) {
                        column = c;
                        row = r;
                    }
                }
            }
            walkTo(mode, column, row);
            EXPECT_GT(mode->getScore(), score);
            // By the time the walk ends the crystal has already moved to another cell.
            EXPECT_NE(mode->getCrystal()->getPosition(), mode->getPlayer()->getPosition());
        }
        EXPECT_EQ(mode->getScoreLabel()->getString(), std::to_string(mode->getScore()));
        EXPECT_GE(mode->getScore(), 5);
        director()->popScene();
        frames(1);
    }
}

TEST_F(CWeiBuTest, AFlyerOnThePlayersCellEndsTheGameAndTheOthersFreeze) {
    CWeiBu* mode = show(CWeiBu::create());
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_22"), 1);
    // The first touch only starts the game: moving that finger moves nothing.
    down(240.f, 100.f);
    move(300.f, 100.f);
    up(300.f, 100.f);
    frames(3);
    expectAt(mode, 1, 1);
    EXPECT_FALSE(mode->getTipPanel()->isVisible());
    // With the three frames before, this is a little over a second, enough for the first timed
    // flyer.
    frames(20);
    EXPECT_FALSE(mode->getFlyers().empty()) << "a flyer comes every second";

    mode->unschedule("createBall");
    // To the crystal, then to the top row.
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // The crystal moves once it is reached, so a later cell in these loops can match again
            // and the score can pass 1. The check below therefore asks for at least 1.
            if (mode->cellCentre(c, r) == mode->getCrystal()->getPosition()) walkTo(mode, c, r);
        }
    }
    const int score = mode->getScore();
    ASSERT_GE(score, 1);
    walkTo(mode, 1, 2);
    // The player stands in column 1 of row 2: the flyer in column 0 passes it by, while the one
    // along row 2 hits it. The first has to be still in flight at the hit, as its position is read
    // afterwards.
    tf::Sprite* elsewhere = mode->launch(CWeiBu::Flight::Up, 0);
    mode->launch(CWeiBu::Flight::Left, 2);
    // Three seconds is longer than a full crossing, 580 / 212 or about 2.7 s.
    for (int i = 0; i < 60 && !mode->getIsOver(); ++i) frames(1);
    ASSERT_TRUE(mode->getIsOver());
    EXPECT_FALSE(mode->getPlayer()->isVisible());
    const size_t flying = mode->getFlyers().size();
    // Twelve frames at 340 a second would carry a moving flyer 204 further, so an equal position
    // proves that it stopped.
    const tf::Vec2 frozen = elsewhere->getPosition();
    frames(12);
    EXPECT_EQ(elsewhere->getPosition(), frozen);
    EXPECT_EQ(mode->getFlyers().size(), flying) << "no more come";

    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 22);
    EXPECT_EQ(storedBest("weibu_new_record"), static_cast<float>(score));
}

}  // namespace
