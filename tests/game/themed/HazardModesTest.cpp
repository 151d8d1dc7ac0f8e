/*
 * Checks the modes that disturb the player: ice, earthquakes, lightning, fog and candlelight. Each
 * test starts a mode from the mode table, then separates the board from the mode's timed effects:
 * hitRows() and stepBoard() move the board without drawing frames, while startAndHold() begins
 * play and stops the board so that seconds() advances the effects alone. Times in the tests are
 * therefore counted from the first tap. Several tests go on to a lost game and compare the result
 * scene and the stored best with the score. A test that loops over cases pops its scene before
 * starting the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/themed/CCBaoXueMode.h"
#include "game/themed/CDiZhenMode.h"
#include "game/themed/CMiWu.h"
#include "game/themed/CShanDianMode.h"
#include "game/themed/CZhuGuangMode.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"
#include "game/ui/zokUISpriteEx.h"

namespace {

// The helpers work on the base mode and the board, so the same stepping and playing serve all five
// modes. They touch rows through _onBlockTouch, while tests about what a player's tap does use
// tapTile.
class HazardModesTest : public ModeTest {
  protected:
    // The scene of Mode for sub-mode `sub`, started as the mode table does, on screen.
    template <class Mode>
    Mode* start(int sub = 0) {
        return showFromTable<Mode>(Mode::kMode, sub);
    }
    // The board's own step, three quarters of a row at a time so that each brings at most one
    // new row, without drawing frames.
    static void stepBoard(CColorMoveView* board) {
        // Time is distance divided by speed, so the step covers the same distance however fast the
        // board runs. For a row height of 200, a speed of 450 and a factor of 1, it is 150 / 450,
        // or a third of a second.
        board->updateOne(board->getRowHeight() * 0.75f /
                         (board->m_speed * board->getSpeedFactor()));
    }
    // Touches the target of the row each game expects until `hits` rows are played.
    static void hitRows(CGameBaseMode* mode, int hits) {
        // The number of hits is a total, not an addition: with one row already played, asking for
        // 2 plays one more. When no row is due yet, the board is stepped until one is. The guard
        // ends the loop if the mode makes no progress.
        for (int guard = 0; mode->getCurRowNumber() < hits && guard < 5000; ++guard) {
            if (CColorRow* cur = mode->getCurRow()) {
                cur->_onBlockTouch(cur->getTargetNode());
            } else {
                stepBoard(mode->getBoard());
            }
            // A fatal failure returns from this helper only, so a caller that must not go on
            // checks HasFatalFailure() itself.
            ASSERT_FALSE(mode->getIsGameOver()) << "after " << mode->getCurRowNumber();
        }
    }
    // Starts play with the first row and stops the board, so that only the mode's timers run.
    static void startAndHold(CGameBaseMode* mode) {
        CColorRow* first = mode->getCurRow();
        ASSERT_TRUE(first);
        // The touch has to come first, because the effects' timers count from it; stopping the
        // board afterwards leaves them running.
        first->_onBlockTouch(first->getTargetNode());
        ASSERT_TRUE(mode->getBoard()->isGameRunning());
        mode->getBoard()->stopGame();
    }
    static std::string lastEffect() { return tf::AudioEngine::getInstance()->getLastEffectPath(); }
    static std::vector<int> targets(const CColorMoveView* board) {
        std::vector<int> columns;
        for (const CColorRow* row : board->getAllRows()) columns.push_back(row->getTargetPos());
        return columns;
    }
};

// --- ice ---------------------------------------------------------------------------------

TEST_F(HazardModesTest, IceFreezesAnUntouchedTargetHighOnTheBoardEveryTwoSeconds) {
    auto* mode = start<CCBaoXueMode>();
    ASSERT_TRUE(mode);
    startAndHold(mode);
    CColorMoveView* board = mode->getBoard();
    // Gives the board positions, not the row numbers, of the rows that carry ice, so the result
    // can be compared with where ice is allowed to appear.
    auto frozen = [&] {
        std::vector<int> at;
        for (int k = 0; k < static_cast<int>(board->getAllRows().size()); ++k) {
            if (CCBaoXueMode::getIce(board->getTargetAtIndex(k))) at.push_back(k);
        }
        return at;
    };
    // The waits add up to 1.9, 2.1, 3.9 and 4.1 s, which puts a check just before and just after
    // each of the two moments, the sign at 2 s and the ice at 4 s.
    seconds(1.9f);
    EXPECT_FALSE(mode->getTipSprite()->isVisible());
    seconds(0.2f);
    EXPECT_TRUE(mode->getTipSprite()->isVisible()) << "the sign, 2 s after the first tap";
    seconds(1.8f);
    EXPECT_TRUE(frozen().empty());
    seconds(0.2f);
    const std::vector<int> first = frozen();
    ASSERT_EQ(first.size(), 1u) << "the first ice, 4 s after the first tap";
    EXPECT_TRUE(first[0] == 3 || first[0] == 4) << first[0];
    EXPECT_EQ(lastEffect(), "music/newBest.mp3");
    EXPECT_FALSE(mode->getTipSprite()->isVisible()) << "the sign has gone";
    // The ice needs a moment to reach its final size, so it is measured only after this wait.
    seconds(0.15f);

    // The ice sits on the target and ends up the tile's size.
    CColorRow* row = board->getTargetAtIndex(first[0]);
    tf::Sprite* ice = CCBaoXueMode::getIce(row);
    EXPECT_EQ(row->getChildByTag(CCBaoXueMode::kIceTag), ice);
    const tf::Rect tile = row->getTargetNode()->getBoundingBox();
    EXPECT_NEAR(ice->getBoundingBox().getMidX(), tile.getMidX(), 0.5f);
    EXPECT_NEAR(ice->getBoundingBox().size.width, tile.size.width, 0.5f);
    EXPECT_NEAR(ice->getBoundingBox().size.height, tile.size.height, 0.5f);

    // Never twice on one row, never on a touched row.
    EXPECT_FALSE(mode->freezeRow(row));
    // The refused second freeze must not leave a second sprite behind: the row holds its tiles and
    // one ice, which makes five children for a row of four tiles.
    EXPECT_EQ(row->getChildrenCount(), static_cast<size_t>(row->getTileCount() + 1));
    CColorRow* touched = board->getTargetAtIndex(5);
    // Position 5 lies outside the two places where the first ice may land, so this row is still
    // free of ice and is refused only because it has been touched.
    touched->_onBlockTouch(touched->getTargetNode());
    EXPECT_FALSE(mode->freezeRow(touched));
    EXPECT_FALSE(CCBaoXueMode::getIce(touched));
}

TEST_F(HazardModesTest, TheFirstRightTapOnIceOnlyBreaksItAndTheSecondCounts) {
    auto* mode = start<CCBaoXueMode>();
    ASSERT_TRUE(mode);
    // One row is played first, so the game is under way and the count stands at 1 before the ice
    // is broken.
    hitRows(mode, 1);
    CColorRow* row = mode->getCurRow();
    ASSERT_TRUE(row);
    // Freezing the row directly avoids waiting for the timer, which picks its own row.
    ASSERT_TRUE(mode->freezeRow(row));

    tapTile(row, row->getTargetPos());
    EXPECT_EQ(lastEffect(), "music/broken.mp3");
    EXPECT_FALSE(CCBaoXueMode::getIce(row));
    EXPECT_FALSE(row->getChildByTag(CCBaoXueMode::kIceTag));
    EXPECT_EQ(mode->getCurRowNumber(), 1) << "breaking the ice scores nothing";
    // The row must look unplayed after the ice breaks; if it were marked here, the second tap
    // would not count and the row could leave without ending the game.
    EXPECT_FALSE(row->m_isTouched);
    EXPECT_EQ(row->m_touchCount, 0);
    EXPECT_EQ(row->getTargetNode()->getOpacity(), 255) << "the black tile is still to play";

    tapTile(row, row->getTargetPos());
    EXPECT_EQ(mode->getCurRowNumber(), 2);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "2");
    // A third tap on the played row is nothing.
    tapTile(row, row->getTargetPos());
    EXPECT_EQ(mode->getCurRowNumber(), 2);
    EXPECT_FALSE(mode->getIsGameOver());
}

TEST_F(HazardModesTest, ARowLeavingFrozenOrWithItsIceOnlyBrokenEndsTheGame) {
    // Both passes must end alike: breaking the ice is not playing the row, so it gives no
    // protection when the row leaves.
    for (const bool breakFirst : {false, true}) {
        SCOPED_TRACE(breakFirst ? "ice broken" : "still frozen");
        auto* mode = start<CCBaoXueMode>();
        ASSERT_TRUE(mode);
        hitRows(mode, 3);
        CColorRow* row = mode->getCurRow();
        ASSERT_TRUE(row);
        ASSERT_TRUE(mode->freezeRow(row));
        if (breakFirst) tapTile(row, row->getTargetPos());
        // Later rows are played (each judged on its own), this one is left.
        for (int guard = 0; guard < 200 && !mode->getIsGameOver(); ++guard) {
            for (CColorRow* other : mode->getBoard()->getAllRows()) {
                // Playing the later rows leaves this one as the only row on the board that can be
                // missed. Rows with lower numbers were already played by hitRows().
                if (other != row && other->m_rowNumber > row->m_rowNumber && !other->m_isTouched)
                    other->_onBlockTouch(other->getTargetNode());
            }
            stepBoard(mode->getBoard());
        }
        ASSERT_TRUE(mode->getIsGameOver());
        EXPECT_TRUE(mode->getBoard()->m_stopCycle);
        EXPECT_FALSE(row->getChildByTag(CCBaoXueMode::kIceTag)) << "the ice goes with the row";
        // Read before waiting for the result, while the mode is still there to be asked.
        const int score = mode->getCurRowNumber();
        CGameFinishedScene* result = waitForResult();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->getMode(), CCBaoXueMode::kMode);
        EXPECT_EQ(storedBest("baoxue_new_record"), static_cast<float>(score));
        director()->popScene();
        frames(1);
    }
}

// --- earthquake --------------------------------------------------------------------------

TEST_F(HazardModesTest, EachEarthquakeStrengthShakesAndMovesTargetsAsItShould) {
    // One line for each sub-mode: its name within the record key, the speed rules, the greatest
    // height of the shake and whether lightning joins in.
    struct Case {
        int sub;
        const char* name;
        float startSpeed, step, cap;
        int amplitude;
        bool lightning;
    };
    const Case cases[] = {
        {0, "qingzhen", 450.f, 7.f, 700.f, 150, false},
        {1, "qiangzhen", 450.f, 7.f, 700.f, 300, false},
        {2, "mori", 320.f, 5.f, 500.f, 300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mode = start<CDiZhenMode>(c.sub);
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->m_level, c.sub);
        EXPECT_EQ(mode->recordKey(), std::string("DiZhen_") + c.name);
        EXPECT_EQ(mode->getBoard()->m_speed, c.startSpeed);
        EXPECT_EQ(mode->getValSpeed(), static_cast<int>(c.step));
        EXPECT_EQ(mode->getMaxSpeed(), static_cast<int>(c.cap));
        EXPECT_EQ(mode->getQuakeAmplitude(), c.amplitude);
        // One row played: the rows high on the board are all untouched.
        hitRows(mode, 1);
        if (HasFatalFailure()) return;
        EXPECT_FLOAT_EQ(mode->getBoard()->m_speed, c.startSpeed + c.step);
        // With the board stopped, a change in its position or in a target column can only come
        // from the quake, not from rows moving on.
        mode->getBoard()->stopGame();

        // The first shake comes 2 s after the first tap.
        CColorMoveView* board = mode->getBoard();
        const std::vector<int> before = targets(board);
        float highest = 0.f;
        // About 50 frames, or 2.5 s: the 2 s of waiting and half a second for the shake to rise
        // and settle again.
        for (int i = 0; i < static_cast<int>(2.f / kFrame) + 10; ++i) {
            frames(1);
            // The peak has to be caught frame by frame, since the board is back at 0 by the time
            // the loop ends.
            highest = std::max(highest, board->getPositionY());
        }
        EXPECT_GT(highest, 0.f) << "the board was shaken";
        EXPECT_LE(highest, static_cast<float>(c.amplitude));
        EXPECT_NEAR(board->getPositionY(), 0.f, 1e-3f) << "and is back in place";
        const std::vector<int> after = targets(board);
        int moved = 0;
        // Both lists are in the same row order and no row was recycled in between, so equal
        // indexes mean the same row.
        for (size_t k = 0; k < before.size(); ++k) {
            if (before[k] == after[k]) continue;
            EXPECT_GE(k, 3u) << "only the rows high on the board";
            ++moved;
        }
        if (c.sub == 0) {
            EXPECT_EQ(moved, 0);
        } else if (c.sub == 1) {
            EXPECT_EQ(moved, 1);
        } else {
            // For the strongest quake only an upper limit is checked here; that it does move
            // targets is tested separately below.
            EXPECT_LE(moved, 3);
        }

        // Lightning only at the end of the world, 4 s after the first tap.
        seconds(2.5f);
        // About 5 s have passed since the first tap, so lightning, where the sub-mode has it, has
        // begun to darken the overlay; elsewhere the opacity must still be 0.
        EXPECT_EQ(mode->getDarkOverlay()->getOpacity() > 0, c.lightning);
        director()->popScene();
        frames(1);
    }
}

TEST_F(HazardModesTest, JumpingTargetsLeaveTouchedRowsAlone) {
    auto* mode = start<CDiZhenMode>(2);
    ASSERT_TRUE(mode);
    CColorMoveView* board = mode->getBoard();
    for (int k = 3; k <= 5; ++k) board->getTargetAtIndex(k)->m_isTouched = true;
    const std::vector<int> before = targets(board);
    // The new columns are random, so one call could leave everything in place by chance; twenty
    // calls make a change to a touched row very likely to show.
    for (int i = 0; i < 20; ++i) mode->_onDelayRand();
    EXPECT_EQ(targets(board), before);

    // With the rows free again, the strongest quake moves some of them.
    for (int k = 3; k <= 5; ++k) board->getTargetAtIndex(k)->m_isTouched = false;
    mode->_onDelayRand();
    EXPECT_NE(targets(board), before);
}

// --- lightning ---------------------------------------------------------------------------

TEST_F(HazardModesTest, LightningDarkensTheScreenThundersFlashesAndClearsInACycle) {
    auto* mode = start<CShanDianMode>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->getBoard()->m_speed, 550.f);
    EXPECT_EQ(mode->getValSpeed(), 4);
    EXPECT_EQ(mode->getMaxSpeed(), 850);
    tf::Sprite* overlay = mode->getDarkOverlay();
    // The overlay is present from the start but fully transparent, and it must cover the whole 480
    // by 800 window for the darkness to be complete.
    EXPECT_EQ(overlay->getOpacity(), 0);
    EXPECT_GE(overlay->getBoundingBox().size.width, 480.f);
    EXPECT_GE(overlay->getBoundingBox().size.height, 800.f);
    startAndHold(mode);
    // Frames up to `t` seconds after the first tap.
    float now = 0.f;
    // Turns a moment of the cycle into a wait from the last one: after at(3.9), at(4.5) runs 0.6
    // s. The moments must be given in rising order.
    auto at = [&now](float t) {
        seconds(t - now);
        now = t;
    };

    at(1.4f);
    EXPECT_FALSE(mode->getTipSprite()->isVisible());
    at(1.6f);
    EXPECT_TRUE(mode->getTipSprite()->isVisible()) << "the warning, 1.5 s after the first tap";
    at(3.9f);
    EXPECT_EQ(overlay->getOpacity(), 0);
    at(4.5f);
    // Halfway through a fade of 1 s the opacity should be near 127; the wide limits of 60 and 200
    // allow for frame steps.
    EXPECT_GT(overlay->getOpacity(), 60) << "4 s: the screen goes dark";
    EXPECT_LT(overlay->getOpacity(), 200);
    at(5.1f);
    EXPECT_EQ(overlay->getOpacity(), 255) << "black after 1 s";
    EXPECT_NE(lastEffect(), "music/dalei.mp3");
    at(5.4f);
    EXPECT_EQ(lastEffect(), "music/dalei.mp3") << "thunder 0.3 s later";
    // A flash switches the overlay's visibility, so both values must turn up within the 8 frames,
    // which last 0.4 s.
    std::set<bool> shown;
    for (int i = 0; i < 8; ++i) {
        frames(1);
        shown.insert(overlay->isVisible());
    }
    // These frames were not run through at(), so the clock is moved on by hand; otherwise the next
    // wait would be 0.4 s too long.
    now += 8 * kFrame;
    EXPECT_EQ(shown.size(), 2u) << "the flashes";
    at(6.f);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->getOpacity(), 0) << "clear again";
    at(9.7f);
    EXPECT_EQ(overlay->getOpacity(), 0);
    at(10.3f);
    EXPECT_GT(overlay->getOpacity(), 0) << "and again after 4 s of calm";

    // A lost game freezes the effects where they are.
    mode->_doGameOver();
    const uint8_t dark = overlay->getOpacity();
    seconds(0.5f);
    EXPECT_EQ(overlay->getOpacity(), dark);
}

// --- fog -----------------------------------------------------------------------------------

TEST_F(HazardModesTest, TheFalseTargetsWaitLessTheFasterTheBoardRuns) {
    auto* mode = start<CMiWu>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->getBoard()->m_speed, 600.f);
    const struct {
        float gained, delay;
    } cases[] = {{0.f, 1.f}, {300.f, 0.5f}, {600.f, 0.f}, {900.f, 0.f}};
    for (const auto& c : cases) {
        mode->getBoard()->m_speed = 600.f + c.gained;
        EXPECT_FLOAT_EQ(mode->decoyDelay(), c.delay) << c.gained;
    }
}

TEST_F(HazardModesTest, TheFogRowComesInAllBlackAndItsFalseTargetsFadeLate) {
    // The two gains test both ends of the delay: at the normal speed the false targets stay black
    // for a while, and with 600 more they begin to fade at once.
    for (const float gained : {0.f, 600.f}) {
        SCOPED_TRACE(gained);
        auto* mode = start<CMiWu>();
        ASSERT_TRUE(mode);
        CColorMoveView* board = mode->getBoard();
        board->m_speed += gained;
        CColorRow* fog = board->getTargetAtIndex(CMiWu::kFogRowPosition);
        ASSERT_TRUE(fog->m_mark);
        // The mark belongs to one row object and stays with it as the board reuses its rows, so
        // exactly one row may carry it.
        for (const CColorRow* row : board->getAllRows()) EXPECT_EQ(row->m_mark, row == fog);

        // Play until the fog row has gone round once and comes in at the top.
        const int firstNumber = fog->m_rowNumber;
        for (int guard = 0; guard < 50 && fog->m_rowNumber == firstNumber; ++guard) {
            // Playing one row at a time lets the loop stop as soon as the fog row takes a new
            // number, before its false targets have begun to fade.
            hitRows(mode, mode->getCurRowNumber() + 1);
            if (HasFatalFailure()) return;
        }
        ASSERT_NE(fog->m_rowNumber, firstNumber);
        board->stopGame();
        const std::vector<zokUISpriteEx*> decoys = fog->getNoTargets();
        for (const zokUISpriteEx* tile : decoys) {
            EXPECT_EQ(tile->getColor(), getConfigColor()) << "looks like a target";
            EXPECT_EQ(tile->getOpacity(), 255);
        }

        // The delay is asked of the mode because it depends on the board's present speed. The
        // check that the tiles are still black is left out when the delay is no longer than a
        // frame, as there is nothing to wait for.
        const float delay = mode->decoyDelay();
        if (delay > kFrame) {
            seconds(delay - kFrame);
            for (const zokUISpriteEx* tile : decoys) EXPECT_EQ(tile->getOpacity(), 255);
        }
        seconds(kFrame * 3);
        for (const zokUISpriteEx* tile : decoys) EXPECT_LT(tile->getOpacity(), 255) << "fading";
        seconds(CMiWu::kFadeTime);
        for (const zokUISpriteEx* tile : decoys) {
            // The fade ends with the tile opaque again but white, so opacity alone would not tell
            // it from the moment before the fade; the colour does.
            EXPECT_EQ(tile->getOpacity(), 255);
            EXPECT_EQ(tile->getColor(), tf::Color3B::WHITE) << "a plain tile again";
        }

        // An unplayed row still ends the game.
        board->starGame();
        for (int i = 0; i < 400 && !mode->getIsGameOver(); ++i) frames(1);
        ASSERT_TRUE(mode->getIsGameOver());
        const int score = mode->getCurRowNumber();
        ASSERT_TRUE(waitForResult());
        EXPECT_EQ(storedBest("miwu_new_record"), static_cast<float>(score));
        director()->popScene();
        frames(1);
    }
}

// --- candlelight ---------------------------------------------------------------------------

TEST_F(HazardModesTest, WrongTapsBurnTheCandleAndDarkenTheScreenButNeverEndTheGame) {
    auto* mode = start<CZhuGuangMode>();
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->getScoreBar()->isVisible());
    EXPECT_TRUE(mode->getHintPanel()->isVisible());
    zokUIProgressBar* candle = mode->getCandleBar();
    ASSERT_TRUE(candle);
    EXPECT_FLOAT_EQ(candle->getPercentage(), 100.f);

    // The first tap may be a wrong one: it starts the game all the same.
    CColorRow* row = mode->getCurRow();
    ASSERT_TRUE(row);
    tapTile(row, besideTarget(row));
    EXPECT_TRUE(mode->getBoard()->isGameRunning());
    EXPECT_FALSE(mode->getHintPanel()->isVisible());
    EXPECT_EQ(lastEffect(), "music/tileDrop.mp3");
    EXPECT_EQ(row->getItemAtPos(besideTarget(row))->getDumpImage(), "main_red.png");
    // Stopped so that no row can leave and burn the candle too; from here on only the taps count.
    mode->getBoard()->stopGame();
    // With the tap that started the game this makes 29, all on the same row: each wrong tap costs
    // a thirtieth, even on a tile that was tapped before.
    for (int i = 1; i < 29; ++i) tapTile(row, besideTarget(row));
    EXPECT_NEAR(candle->getPercentage(), 3.33334f, 1e-3f) << "29 losses";
    // The darkness is the burnt share of 255: with 3.33 percent left it is 0.9667 * 255 = 246.5,
    // cut to 246.
    EXPECT_EQ(mode->getDarkOverlay()->getOpacity(), 246);
    tapTile(row, besideTarget(row));
    // Thirty losses of a rounded thirtieth need not reach exactly 0, so the candle counts as out
    // below a small limit.
    EXPECT_LT(candle->getPercentage(), CZhuGuangMode::kOutBelow);
    EXPECT_EQ(mode->getDarkOverlay()->getOpacity(), 255);
    EXPECT_FALSE(mode->getIsGameOver()) << "wrong taps alone never end it";

    // The next row that gets away ends it.
    mode->getBoard()->starGame();
    for (int i = 0; i < 400 && !mode->getIsGameOver(); ++i) frames(1);
    EXPECT_TRUE(mode->getIsGameOver());
}

TEST_F(HazardModesTest, TheThirtiethTileThatGetsAwayEndsTheGameAtOnce) {
    auto* mode = start<CZhuGuangMode>();
    ASSERT_TRUE(mode);
    hitRows(mode, 2);
    if (HasFatalFailure()) return;
    CColorMoveView* board = mode->getBoard();
    zokUIProgressBar* candle = mode->getCandleBar();
    // Nobody taps: every row that leaves burns the candle.
    int losses = 0;
    for (int guard = 0; guard < 500 && !mode->getIsGameOver(); ++guard) {
        // A step brings in at most one new row, so a drop in the candle stands for a single loss
        // and the losses can be counted one by one.
        const float before = candle->getPercentage();
        stepBoard(board);
        if (candle->getPercentage() < before) {
            ++losses;
            // Checked at each loss, so an end that comes one row early or one row late fails here.
            EXPECT_EQ(mode->getIsGameOver(), losses == 30) << losses;
            if (losses < 30) {
                EXPECT_EQ(lastEffect(), "music/tileDrop.mp3");
            }
        }
    }
    EXPECT_EQ(losses, 30);
    EXPECT_TRUE(board->m_stopCycle);
    EXPECT_FALSE(board->isGameRunning());
    // The board no longer speeds up and the screen clears for the end.
    const float speed = board->m_speed;
    seconds(0.6f);
    // The speed rises by 4 a second while the game runs, so 0.6 s would show it if the timer had
    // not stopped.
    EXPECT_EQ(board->m_speed, speed);
    EXPECT_EQ(mode->getDarkOverlay()->getOpacity(), 0);
    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), CZhuGuangMode::kMode);
    // Only the two rows played at the beginning score; the thirty that got away add nothing.
    EXPECT_EQ(storedBest("zhuguang_new_record"), 2.f);
}

TEST_F(HazardModesTest, TheCandleBoardSpeedsUpByFourPointsPerSecondEverySecond) {
    auto* mode = start<CZhuGuangMode>();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->getBoard()->m_speed, 850.f);
    startAndHold(mode);
    seconds(2.f);
    // Two seconds at 4 a second add 8 to 850. The row played by startAndHold() adds nothing, so
    // here speed depends on time and not on hits.
    EXPECT_NEAR(mode->getBoard()->m_speed, 858.f, 0.01f);
    mode->getBoard()->m_speed = 1199.f;
    seconds(1.f);
    // One frame adds 4 * 0.05 = 0.2, so the speed may pass the limit by that much before it stops;
    // the tolerance is this step and a little for rounding.
    EXPECT_NEAR(mode->getBoard()->m_speed, 1200.f, 0.21f) << "up to 1200 and no further";
    seconds(1.f);
    EXPECT_LT(mode->getBoard()->m_speed, 1200.21f);
}

}  // namespace
