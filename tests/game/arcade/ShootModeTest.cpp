#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/arcade/ShootMode.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/ui/zokUILabel.h"

namespace {

using Data = ShootMode::CubeData;

// A wall whose every row has its gap in column `gap`, but for the rows listed in `rows`, given
// from the bottom up as four cells each.
Data wall(std::initializer_list<std::array<int, 4>> rows, int gap = 3) {
    Data data{};
    for (auto& row : data) row = {1, 1, 1, 1};
    for (auto& row : data) row[gap] = 0;
    int r = 0;
    for (const auto& row : rows) data[r++] = row;
    return data;
}

class ShootModeTest : public ModeTest {
  protected:
    ShootMode* start() { return show(ShootMode::create()); }
    static void tapButton(ShootMode* game, int col) {
        const tf::Rect box = game->getButton(col)->getBoundingBox();
        tap(box.getMidX(), box.getMidY());
    }
    static int blocks(const ShootMode* game) {
        int n = 0;
        for (int r = 0; r < ShootMode::kRows; ++r)
            for (int c = 0; c < ShootMode::kCols; ++c) n += game->getCubeData()[r][c];
        return n;
    }
};

TEST_F(ShootModeTest, EveryRowOfANewWallHasOneGap) {
    ShootMode* game = start();
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_37"), 1);
    for (const auto& row : game->getCubeData()) EXPECT_EQ(row[0] + row[1] + row[2] + row[3], 3);
    for (int r = 0; r < ShootMode::kRows; ++r) {
        for (int c = 0; c < ShootMode::kCols; ++c) {
            EXPECT_EQ(game->cubeSprite(r, c) != nullptr, game->getCubeData()[r][c] == 1);
        }
    }
    // The four columns stand over their buttons.
    for (int c = 0; c < ShootMode::kCols; ++c) {
        const float x = game->getWall()->getPositionX() + game->cellPosition(0, c).x;
        EXPECT_NEAR(x, game->getButton(c)->getPositionX(), 1.f);
    }
}

struct LandingCase {
    const char* what;
    Data before;
    int column;
    Data after;  // row 11 of a cleared wall is new and random: only its gap count is checked
    bool cleared;
    bool added;
};

const LandingCase kLandings[] = {
    {"the gap in the bottom row, under a block: the row is complete and goes",
     wall({{1, 1, 0, 1}, {1, 1, 1, 0}}), 2, wall({{1, 1, 1, 0}}), true, false},
    {"up an empty column to the block above: that row is complete and goes",
     wall({{1, 0, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 0}}), 1, wall({{1, 0, 1, 1}, {1, 1, 1, 0}}), true,
     false},
    {"into a column blocked at the bottom: a row with that block alone comes underneath",
     wall({{1, 1, 0, 1}}), 0, wall({{1, 0, 0, 0}, {1, 1, 0, 1}}), false, true},
    {"a fill that completes no row stays", wall({{0, 0, 1, 1}, {1, 1, 1, 0}}), 1,
     wall({{0, 1, 1, 1}, {1, 1, 1, 0}}), false, false},
};

TEST_F(ShootModeTest, AShotLandsUnderTheLowestBlockOfItsColumn) {
    ShootMode* game = start();
    for (const LandingCase& c : kLandings) {
        game->setCubeData(c.before);
        game->onChangeCubeData(c.column);
        const Data& after = game->getCubeData();
        // A cleared wall gets a new random top row with its one gap.
        const int checked = c.cleared ? ShootMode::kRows - 1 : ShootMode::kRows;
        for (int r = 0; r < checked; ++r)
            EXPECT_EQ(after[r], c.after[r]) << c.what << ", row " << r;
        const auto& top = after[ShootMode::kRows - 1];
        if (c.cleared) {
            EXPECT_EQ(top[0] + top[1] + top[2] + top[3], 3) << c.what;
        }
        EXPECT_EQ(game->getRowCleared(), c.cleared) << c.what;
        EXPECT_EQ(game->getRowAdded(), c.added) << c.what;
    }
}

TEST_F(ShootModeTest, AShotStopsAtTheTopOfTheScreen) {
    ShootMode* game = start();
    Data empty{};
    empty[0] = {1, 1, 1, 0};
    game->setCubeData(empty);
    // With the wall's foot 3.5 rows under the top, a shot up the open column stops in row 3.
    const float step = game->getRowStep();
    game->getWall()->setPositionY(800.f - 3.5f * step);
    game->onChangeCubeData(3);
    EXPECT_EQ(game->getCubeData()[3][3], 1);
    EXPECT_EQ(game->getCubeData()[0][3], 0);
}

TEST_F(ShootModeTest, ClearedRowsScoreTwoAndPushTheWallBack) {
    ShootMode* game = start();
    game->setCubeData(wall({{1, 1, 0, 1}, {1, 1, 1, 0}}));
    const unsigned notes = notesPlayed();
    tapButton(game, 2);
    EXPECT_TRUE(game->getStarted());
    EXPECT_EQ(notesPlayed(), notes + 1);
    const float before = game->getWall()->getPositionY();
    EXPECT_TRUE(game->getIsShooting());
    tapButton(game, 0);  // one block flies at a time
    frames(4);
    EXPECT_FALSE(game->getIsShooting());
    EXPECT_EQ(game->getScore(), 2);
    EXPECT_EQ(game->getScoreLabel()->getString(), "2");
    // Four frames of descent, and one row step back up.
    EXPECT_GT(game->getWall()->getPositionY(), before + game->getRowStep() - 4.f * 1.f);

    tapButton(game, 0);  // blocked at the bottom: one point and a row nearer the gun
    frames(4);
    EXPECT_EQ(game->getScore(), 3);
    EXPECT_EQ(game->getCubeData()[0], (std::array<int, 4>{1, 0, 0, 0}));
    EXPECT_NE(game->cubeSprite(0, 0), nullptr);
    EXPECT_EQ(game->cubeSprite(0, 1), nullptr);
}

TEST_F(ShootModeTest, TheWallComesDownByFramesAndEndsTheGameAtTheGun) {
    ShootMode* game = start();
    const float y0 = game->getWall()->getPositionY();
    frames(10);
    EXPECT_FLOAT_EQ(game->getWall()->getPositionY(), y0);  // still until the first touch
    tap(240.f, 400.f);
    frames(10);
    // 0.8 points a frame at first, whatever a frame lasts.
    EXPECT_NEAR(game->getWall()->getPositionY(), y0 - 10 * 0.8f, 0.5f);
    EXPECT_FALSE(game->getWarning()->isVisible());
    for (int i = 0; i < 2000 && game->getWall()->getPositionY() > game->getWarnPos().y; ++i)
        frames(1);
    frames(1);
    EXPECT_TRUE(game->getWarning()->isVisible());
    for (int i = 0; i < 2000 && !game->getIsOver(); ++i) frames(1);
    ASSERT_TRUE(game->getIsOver());
    EXPECT_LE(game->getWall()->getPositionY(), game->getGunPos().y);
    // The game is gone once the result screen has taken its place.
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), ShootMode::kMode);
    EXPECT_FLOAT_EQ(storedBest("Shoot__new_record"), -1.f);  // no shot, no points
}

TEST_F(ShootModeTest, TheScoreOfAGameIsItsRecord) {
    ShootMode* game = start();
    for (int i = 0; i < 5; ++i) {
        tapButton(game, i % 4);
        frames(4);
    }
    const int score = game->getScore();
    EXPECT_GE(score, 5);
    for (int i = 0; i < 2000 && !game->getIsOver(); ++i) frames(1);
    ASSERT_TRUE(waitForResult());
    EXPECT_FLOAT_EQ(storedBest("Shoot__new_record"), static_cast<float>(score));
}

}  // namespace
