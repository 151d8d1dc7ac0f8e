#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/host/CJavaHelper.h"
#include "game/host/HostRegistry.h"
#include "game/modes/CArcadMode.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"

namespace {

class CArcadModeTest : public ModeTest {
  protected:
    // Mode 2 with sub-mode `sub`, or the reverse board for sub -1, started as the table does.
    CArcadMode* startArcade(int sub) {
        return sub < 0 ? showFromTable<CArcadMode>(CArcadMode::kReverseMode)
                       : showFromTable<CArcadMode>(CArcadMode::kMode, sub);
    }
    // Hits the target of every row the game expects until `hits` rows are hit, the way the
    // tiles report a touch; the board steps on while the next row is not on it yet.
    static void hitRows(CArcadMode* mode, int hits) {
        for (int guard = 0; mode->getCurRowNumber() < hits && guard < 20000; ++guard) {
            CColorRow* cur = mode->getCurRow();
            if (cur) {
                cur->_onBlockTouch(cur->getTargetNode());
                continue;
            }
            // The board's own step, three quarters of a row at a time so that each brings at
            // most one new row, without drawing frames nobody looks at.
            CColorMoveView* board = mode->getBoard();
            board->updateOne(board->getRowHeight() * 0.75f /
                             (board->m_speed * board->getSpeedFactor()));
            ASSERT_FALSE(mode->getIsGameOver()) << "after " << mode->getCurRowNumber();
        }
    }
};

TEST_F(CArcadModeTest, EachHitAddsTheLevelsStepUntilTheCeilingIsPassed) {
    struct Case {
        int sub;  // -1: the reverse board
        const char* level;
        float start, step, ceiling;
        int hitsToCeiling;
        float topSpeed;  // at and after hitsToCeiling
    };
    const Case cases[] = {
        {2, "novice", 600.f, 2.f, 950.f, 175, 950.f},
        {0, "normal", 700.f, 3.f, 1050.f, 117, 1051.f},
        {1, "faster", 850.f, 4.f, 1250.f, 100, 1250.f},
        {-1, "reverse", 600.f, 2.f, 1000.f, 200, 1000.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        CArcadMode* mode = startArcade(c.sub);
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->m_levelText, c.level);
        EXPECT_EQ(mode->getBoard()->m_speed, c.start) << "the level's speed, not the starter's";
        EXPECT_EQ(mode->getSpeedStep(), c.step);
        EXPECT_EQ(mode->getMaxSpeed(), static_cast<int>(c.ceiling));

        hitRows(mode, 10);
        if (HasFatalFailure()) return;
        EXPECT_FLOAT_EQ(mode->getBoard()->m_speed, c.start + 10 * c.step);
        EXPECT_EQ(mode->getScoreLabel()->getString(), "10");
        hitRows(mode, c.hitsToCeiling - 1);
        if (HasFatalFailure()) return;
        EXPECT_LT(mode->getBoard()->m_speed, c.ceiling);
        hitRows(mode, c.hitsToCeiling + 5);
        if (HasFatalFailure()) return;
        EXPECT_FLOAT_EQ(mode->getBoard()->m_speed, c.topSpeed) << "no more after the ceiling";
        director()->popScene();
        frames(1);
    }
    // A text the levels do not know plays as the reverse board does.
    const CArcadMode::SpeedLevel other = CArcadMode::speedLevel("Normal");
    EXPECT_EQ(other.startSpeed, 600);
    EXPECT_EQ(other.maxSpeed, 1000);
}

TEST_F(CArcadModeTest, TheReverseBoardIsUpsideDownAndItsRowsRise) {
    CArcadMode* plain = startArcade(0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getBoard()->getContainer()->getRotation(), 0.f);
    EXPECT_FLOAT_EQ(plain->getStartHint()->getPositionY(), 300.f);
    director()->popScene();
    frames(1);

    CArcadMode* mode = startArcade(-1);
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->getIsReserve());
    EXPECT_FALSE(mode->getShowBanner());
    EXPECT_EQ(mode->getBoard()->getContainer()->getRotation(), 180.f);

    // The first row to play is the second from the top, and the hint stands on its target.
    CColorRow* first = mode->getCurRow();
    ASSERT_TRUE(first);
    const tf::Vec2 target = tileCentre(first, first->getTargetPos());
    EXPECT_NEAR(target.y, 500.f, 1e-3f);
    EXPECT_NEAR(target.x, 60.f + 120.f * (3 - first->getTargetPos()), 1e-3f) << "mirrored";
    EXPECT_NEAR(mode->getStartHint()->getPositionX(), target.x, 1e-3f);
    EXPECT_NEAR(mode->getStartHint()->getPositionY(), target.y, 1e-3f);

    // A real touch where the tile is drawn hits it, and the rows move up from then on.
    tapTile(first, first->getTargetPos());
    EXPECT_EQ(mode->getCurRowNumber(), 1);
    EXPECT_TRUE(mode->getBoard()->isGameRunning());
    frames(10);
    EXPECT_GT(tileCentre(first, 0).y, target.y + 50.f);
    CColorRow* next = mode->getCurRow();
    ASSERT_TRUE(next);
    EXPECT_GT(tileCentre(next, 0).y, tileCentre(first, 0).y - 250.f);
    EXPECT_LT(tileCentre(next, 0).y, tileCentre(first, 0).y) << "the next row comes from below";
}

TEST_F(CArcadModeTest, TheReverseBoardKeepsTheBannerOff) {
    std::vector<bool> banner;
    HostRegistry* host = HostRegistry::getInstance();
    host->clear();
    host->add(CJavaHelper::kFunctionLibrary, "setBannerVisible", "(Z)V",
              [&banner](const HostArgs& args) {
                  banner.push_back(std::get<bool>(args.at(0)));
                  return HostValue(false);
              });
    struct Case {
        int sub;
        std::vector<bool> calls;
    };
    for (const Case& c : {Case{0, {true}}, Case{-1, {false}}}) {
        banner.clear();
        ASSERT_TRUE(startArcade(c.sub));
        frames(60);
        EXPECT_EQ(banner, c.calls) << c.sub;
        director()->popScene();
        frames(1);
    }
    host->clear();
}

TEST_F(CArcadModeTest, TheFirstTouchStartsTheBoardAndLaterTouchesBesideTheTargetCount) {
    CArcadMode* mode = startArcade(0);
    ASSERT_TRUE(mode);
    // Row 1's own target before row 0: too early, but the board runs from now on.
    CColorRow* second = mode->getBoard()->getAllRows()[2];
    tapTile(second, second->getTargetPos());
    EXPECT_FALSE(mode->getStartHint()->isVisible());
    EXPECT_TRUE(mode->getBoard()->isGameRunning());
    EXPECT_EQ(mode->getCurRowNumber(), 0);
    EXPECT_FALSE(second->m_isTouched);

    CColorRow* first = mode->getCurRow();
    tapTile(first, first->getTargetPos());
    CColorRow* cur = mode->getCurRow();
    ASSERT_TRUE(cur);
    tapTile(cur, cur->getTargetPos() == 0 ? 1 : cur->getTargetPos() - 1);
    EXPECT_EQ(mode->getCurRowNumber(), 2);
    EXPECT_FALSE(mode->getIsGameOver());
}

// Both ways to lose hand the rows hit to the result screen, stored under the level's key.
TEST_F(CArcadModeTest, LosingShowsTheRowsHitAndStoresTheBestOfTheLevel) {
    struct Case {
        int sub;
        bool byWrongTap;
        int mode, subMode;
        const char* key;
    };
    const Case cases[] = {
        {2, true, 2, 2, "mode_arcade_novice"},
        {0, false, 2, 0, "mode_arcade_normal"},
        {1, true, 2, 1, "mode_arcade_faster"},
        {-1, false, 18, -1, "reverse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        char counter[16];
        std::snprintf(counter, sizeof counter, "playMode_%02d", c.mode);
        const int playsBefore = GameData::getInstance()->getPlayTimes(counter);
        for (const int hits : {4, 2, 6}) {
            CArcadMode* mode = startArcade(c.sub);
            ASSERT_TRUE(mode);
            EXPECT_EQ(mode->getRecordKey(), c.key);
            hitRows(mode, hits);
            if (HasFatalFailure()) return;
            if (c.byWrongTap) {
                // A finger only reaches a row on the screen.
                CColorRow* cur = mode->getCurRow();
                for (int i = 0; i < 300 && (!cur || std::abs(tileCentre(cur, 0).y - 400.f) > 300.f);
                     ++i) {
                    frames(1);
                    cur = mode->getCurRow();
                }
                ASSERT_TRUE(cur);
                const int wrong = (cur->getTargetPos() + 2) % 4;
                tapTile(cur, wrong);
                EXPECT_EQ(cur->getItemAtPos(wrong)->getDumpImage(), "main_red.png");
            }
            // A missed row ends it through the board; either way the result is a second on.
            for (int i = 0; i < 400 && !mode->getIsGameOver(); ++i) frames(1);
            ASSERT_TRUE(mode->getIsGameOver());
            EXPECT_EQ(mode->getCurRowNumber(), hits);
            CGameFinishedScene* result = waitForResult();
            ASSERT_TRUE(result);
            EXPECT_EQ(result->getMode(), c.mode);
            EXPECT_EQ(result->getSubMode(), c.subMode);
            EXPECT_FALSE(result->getIsFailed());
            EXPECT_EQ(result->getIsNewBest(), hits != 2) << hits;
            EXPECT_EQ(storedBest(std::string(c.key) + "_new_record"), hits == 2 ? 4.f : hits);
            director()->popScene();
            frames(1);
        }
        EXPECT_EQ(GameData::getInstance()->getPlayTimes(counter), playsBefore + 3);
    }
}

}  // namespace
