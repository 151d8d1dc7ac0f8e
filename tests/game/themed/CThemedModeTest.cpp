/*
 * Checks the rules that the themed modes share and a few that belong to single modes. Tests run
 * over tables of makers or on one mode, put it on screen with show(), tap the current row's target
 * or a wrong tile, and let frames pass. Tile images and colour switches live in shared data
 * objects that outlast a scene, so the first test sets a known look, lets a mode replace it, and
 * expects it back after the game ends. Where waiting for a timer or a slow change would be
 * awkward, a test sets the mode's or board's public fields or calls its step directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Director.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/themed/CCaiBianFu.h"
#include "game/themed/CCaiSe.h"
#include "game/themed/CFengYe.h"
#include "game/themed/CGuoShanChe.h"
#include "game/themed/CHuangSha.h"
#include "game/themed/CMaoZhua.h"
#include "game/themed/CZhuaXiaoJi.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"

namespace {

class CThemedModeTest : public ModeTest {
  protected:
    // A look no themed mode uses, so that a mode that forgets to give it back shows.
    static void setPlayersLook() {
        dataMgr()->setWhiteBlockImage("whiteBlock.png");
        dataMgr()->setBlackBlockImage("main_yellow.png");
        dataMgr()->setIsChangeBlockColor(true);
        GameData::getInstance()->setColorSuijiCaise(false);
    }
    static void expectPlayersLook(const std::string& how) {
        EXPECT_EQ(dataMgr()->getWhiteBlockImage(), "whiteBlock.png") << how;
        EXPECT_EQ(dataMgr()->getBlackBlockImage(), "main_yellow.png") << how;
        EXPECT_TRUE(dataMgr()->getIsChangeBlockColor()) << how;
        EXPECT_FALSE(GameData::getInstance()->getColorSuijiCaise()) << how;
    }
    // A tap two columns away from the current row's target: wrong in every judgement.
    static void tapWrong(CThemedMode* mode) {
        CColorRow* row = mode->getCurRow();
        // The remainder keeps the column on the row: with four tiles and the target in column 3,
        // the tap lands in column 1. The row must have more than two tiles, or this would hit the
        // target itself.
        tapTile(row, (row->getTargetPos() + 2) % row->getTileCount());
    }
    static void tapRight(CThemedMode* mode) {
        CColorRow* row = mode->getCurRow();
        tapTile(row, row->getTargetPos());
    }
};

using Maker = std::function<CThemedMode*()>;
// The name is only for failure messages; the maker builds a new mode for each ending, because a
// finished one cannot be reused for the next.
struct Borrower {
    const char* name;
    Maker make;
};
const Borrower kBorrowers[] = {
    {"CCaiBianFu", [] { return static_cast<CThemedMode*>(CCaiBianFu::create()); }},
    {"CCaiSe", [] { return static_cast<CThemedMode*>(CCaiSe::create()); }},
    {"CFengYe", [] { return static_cast<CThemedMode*>(CFengYe::create()); }},
    {"CMaoZhua", [] { return static_cast<CThemedMode*>(CMaoZhua::create()); }},
};

TEST_F(CThemedModeTest, TheBorrowedTileLookComesBackHoweverTheGameEnds) {
    // A wrong tap, a missed row, and the scene leaving with the game still running.
    const std::function<void(CThemedMode*)> endings[] = {
        [](CThemedMode* mode) { tapWrong(mode); },
        [](CThemedMode* mode) {
            // One right tap starts the game; after that nobody plays, so a row gets away. The cap
            // of 400 frames, 20 s of game time, stops the loop if the game does not end.
            tapRight(mode);
            for (int i = 0; i < 400 && !mode->getIsGameOver(); ++i) frames(1);
        },
        [](CThemedMode*) { director()->popScene(); },
    };
    for (const Borrower& borrower : kBorrowers) {
        for (size_t ending = 0; ending < std::size(endings); ++ending) {
            const std::string how =
                std::string(borrower.name) + " ending " + std::to_string(ending);
            // Set again for each case, so that a look left behind by one failure does not spill
            // into the next.
            setPlayersLook();
            CThemedMode* mode = show(borrower.make());
            // Without this check the test would also pass for a mode that never changed the look
            // at all.
            EXPECT_FALSE(dataMgr()->getIsChangeBlockColor()) << how << ": its own look is on";
            endings[ending](mode);
            // Long enough, at 4 s, for the mode to leave the screen after any of the three
            // endings.
            frames(80);
            EXPECT_NE(director()->getRunningScene(), mode) << how;
            expectPlayersLook(how);
            // Back to the fixture's scene for the next case.
            while (director()->getRunningScene() != scene) {
                director()->popScene();
                frames(1);
            }
        }
    }
}

TEST_F(CThemedModeTest, TheSpeedGrowsWithEveryTileUpToTheModesBound) {
    struct Case {
        const char* name;
        Maker make;
        // A bound of 0 means that no upper limit is checked for that mode.
        float startSpeed, step, bound;
    };
    const Case cases[] = {
        {"CCaiBianFu", [] { return static_cast<CThemedMode*>(CCaiBianFu::create()); }, 650.f, 2.f,
         0.f},
        {"CHuangSha", [] { return static_cast<CThemedMode*>(CHuangSha::create()); }, 550.f, 5.f,
         1000.f},
    };
    for (const Case& c : cases) {
        CThemedMode* mode = show(c.make());
        CColorMoveView* board = mode->getBoard();
        ASSERT_TRUE(board) << c.name;
        EXPECT_EQ(board->m_speed, c.startSpeed) << c.name;
        for (int tile = 1; tile <= 3; ++tile) {
            tapRight(mode);
            EXPECT_EQ(board->m_speed, c.startSpeed + c.step * tile) << c.name << " tile " << tile;
        }
        EXPECT_EQ(mode->getScoreLabel()->getString(), "3") << c.name;
        if (c.bound > 0.f) {
            // Still below the bound: one more step, past it; at it: no more.
            board->m_speed = c.bound - 1.f;
            tapRight(mode);
            EXPECT_EQ(board->m_speed, c.bound - 1.f + c.step) << c.name;
            tapRight(mode);
            EXPECT_EQ(board->m_speed, c.bound - 1.f + c.step) << c.name;
        }
        director()->popScene();
        frames(2);
    }
}

TEST_F(CThemedModeTest, StartRowTapsNeitherCountNorLose) {
    CCaiBianFu* mode = show(CCaiBianFu::create());
    CColorRow* start = mode->getBoard()->getAllRows().front();
    ASSERT_EQ(start->m_rowNumber, -1);
    // Touch is switched on by hand so that the taps are not simply ignored by a row that takes
    // none.
    start->setTouchEnable(true);
    tapTile(start, 0);
    tapTile(start, 3);
    EXPECT_FALSE(mode->getIsGameOver());
    EXPECT_EQ(mode->getScore(), 0);
}

TEST_F(CThemedModeTest, CatPawsPlayANoteForARepeatedTapButScoreItOnce) {
    CMaoZhua* mode = show(CMaoZhua::create());
    // The row is kept in a variable, since after the first tap the mode's current row may be
    // another one and the second tap must land on this one.
    CColorRow* row = mode->getCurRow();
    tapTile(row, row->getTargetPos());
    EXPECT_EQ(mode->getScore(), 1);
    const unsigned notesBefore = CSingleton<CMusicManager>::getInstance()->getCurPlayIndex();
    tapTile(row, row->getTargetPos());
    EXPECT_EQ(mode->getScore(), 1) << "a row tapped twice scores once";
    EXPECT_NE(CSingleton<CMusicManager>::getInstance()->getCurPlayIndex(), notesBefore)
        << "but its note plays";
    EXPECT_FALSE(mode->getIsGameOver());
}

TEST_F(CThemedModeTest, TheRollerCoasterSwingsBetweenItsSpeeds) {
    CGuoShanChe* mode = show(CGuoShanChe::create());
    mode->m_accel = 400;  // a faster swing, the same rule
    CColorMoveView* board = mode->getBoard();
    EXPECT_EQ(board->m_speed, 700.f);
    // Keeps the game going: every row counts as played.
    auto run = [board](int count) {
        // The marking is repeated before each frame because rows that come in during the run are
        // untouched, and one leaving that way would end the game.
        for (int i = 0; i < count; ++i) {
            for (CColorRow* row : board->getAllRows()) row->m_isTouched = true;
            frames(1);
        }
    };
    tapRight(mode);
    run(30);  // 1.5 s: the swing waits 2 s
    EXPECT_EQ(mode->getSpeedPhase(), CGuoShanChe::kNotStarted);
    EXPECT_EQ(board->m_speed, 700.f);
    float lowest = 10000.f, highest = 0.f;
    bool braked = false;
    for (int i = 0; i < 400; ++i) {
        run(1);
        if (mode->getSpeedPhase() == CGuoShanChe::kBraking) braked = true;
        // Lows count only once braking has been seen, so the minimum comes from the downward half
        // of the swing and not from the start.
        if (braked) lowest = std::min(lowest, board->m_speed);
        highest = std::max(highest, board->m_speed);
    }
    ASSERT_FALSE(mode->getIsGameOver());
    EXPECT_TRUE(braked);
    // The speed changes in whole frames and can pass a turning point by one step. At 400 a second
    // and 0.05 s a frame that is 20, so the peak lies within 1200 to 1220 and the low within 630
    // to 650.
    const float frameStep = 400.f * kFrame;
    EXPECT_LE(highest, 1200.f + frameStep);
    EXPECT_GE(highest, 1200.f);
    EXPECT_GE(lowest, 650.f - frameStep);
    EXPECT_LE(lowest, 650.f);

    // The end stops the swing (the rows marked played above are long gone, so no tap is due).
    mode->_doGameOver();
    const float speed = board->m_speed;
    frames(5);
    EXPECT_EQ(board->m_speed, speed);
}

TEST_F(CThemedModeTest, AJumpingTargetKeepsItsRowsTouches) {
    CZhuaXiaoJi* mode = show(CZhuaXiaoJi::create());
    mode->m_isDouble = 1;
    CColorMoveView* board = mode->getBoard();
    // Marked as already played, so that a jump which resets the row's touch state would show.
    for (int k : {3, 4, 5}) {
        board->getTargetAtIndex(k)->m_isTouched = true;
        board->getTargetAtIndex(k)->m_touchCount = 1;
    }
    const int targets[] = {board->getTargetAtIndex(3)->getTargetPos(),
                           board->getTargetAtIndex(4)->getTargetPos(),
                           board->getTargetAtIndex(5)->getTargetPos()};
    // Called directly, so one jump happens now, without waiting for its timer.
    mode->_BlockAction(0.f);
    int moved = 0;
    for (int k : {3, 4, 5}) {
        CColorRow* row = board->getTargetAtIndex(k);
        EXPECT_TRUE(row->m_isTouched) << k;
        EXPECT_EQ(row->m_touchCount, 1) << k;
        // The comparison adds 1 for a row whose target changed column and 0 otherwise; k - 3 turns
        // the board position into an index of the saved columns.
        moved += row->getTargetPos() != targets[k - 3];
    }
    EXPECT_EQ(moved, 2) << "double mode moves two neighbouring rows";
}

}  // namespace
