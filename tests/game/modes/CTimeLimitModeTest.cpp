/*
 * Plays the time-limit mode, in which rows are hit until a countdown of 15, 30, 50 or 100 seconds
 * runs out. The tests start a game from the mode table, tap tiles on its board and run frames,
 * then read the clock text, the progress bar, the last sound and the stored record. The first
 * touch starts the clock, even one on the wrong row, so setup checks come before any tap. Both
 * ways of ending, time out and wrong tile, must lead to the result screen with the rows hit as the
 * record.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CModeTable.h"
#include "game/data/GameData.h"
#include "game/modes/CTimeLimitMode.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/zokUILabel.h"
#include "game/ui/zokUIProgressBar.h"

namespace {

// The bar's fill colours, which the draining test expects in this order.
const tf::Color3B kGreen{24, 236, 60}, kYellow{250, 248, 10}, kOrange{240, 180, 10},
    kRed{250, 31, 2};

class CTimeLimitModeTest : public ModeTest {
  protected:
    // Sub-mode `sub` (15, 30, 50 or 100 s) started as the table does.
    CTimeLimitMode* startTimeLimit(int sub) {
        return showFromTable<CTimeLimitMode>(CTimeLimitMode::kMode, sub);
    }
    // Taps the target of the row the game expects and lets the board scroll it away.
    static void hitNext(CTimeLimitMode* mode) {
        CColorRow* row = mode->getCurRow();
        // A failed assertion leaves only this helper, not the test that called it, which is why
        // callers look at HasFatalFailure() after each hit.
        ASSERT_TRUE(row);
        tapTile(row, row->getTargetPos());
        // The board stops by itself once the row has scrolled by. The limit of 30 frames keeps a
        // board that does not stop from hanging the test.
        for (int i = 0; i < 30 && mode->getBoard()->isGameRunning(); ++i) frames(1);
    }
    static tf::Color3B fillColour(CTimeLimitMode* mode) {
        return mode->getProgressBar()->getProgressTimer()->getColor();
    }
};

TEST_F(CTimeLimitModeTest, CountdownTextShowsMinutesSecondsAndHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Hundredths are cut off, not rounded: 61.257 s is one minute, one second and 25 hundredths,
    // and 0.999 s stays at 99. Time below zero reads as zero.
    for (const Case& c :
         {Case{15.f, "00:15:00"}, Case{100.f, "01:40:00"}, Case{61.257f, "01:01:25"},
          Case{0.999f, "00:00:99"}, Case{0.f, "00:00:00"}, Case{-0.5f, "00:00:00"}}) {
        EXPECT_EQ(CTimeLimitMode::countdownText(c.seconds, false), c.text) << c.seconds;
    }
    // The flicker moves the hundredths by one at most, wrapping within the second.
    std::set<std::string> seen;
    // The set drops repeats, so sixty calls must give exactly three texts between them. One below
    // 00 reads 99 while the seconds stay at 10.
    for (int i = 0; i < 60; ++i) seen.insert(CTimeLimitMode::countdownText(10.f, true));
    EXPECT_EQ(seen, (std::set<std::string>{"00:10:99", "00:10:00", "00:10:01"}));
}

TEST_F(CTimeLimitModeTest, TimeRunningOutIsASuccessWithTheRowsHit) {
    // The count is compared as a difference, so plays stored earlier do not matter.
    const int playsBefore = GameData::getInstance()->getPlayTimes("playMode_04");
    CTimeLimitMode* mode = startTimeLimit(0);
    ASSERT_TRUE(mode);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes("playMode_04"), playsBefore + 1);
    EXPECT_EQ(mode->m_limitText, "15");
    EXPECT_EQ(mode->getBoard()->m_speed, 1200.f);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "00:15:00");
    EXPECT_FLOAT_EQ(mode->getProgressBar()->getPercentage(), 100.f);
    EXPECT_EQ(fillColour(mode), kGreen);
    // Nothing runs before the first touch.
    frames(30);
    EXPECT_FLOAT_EQ(mode->getTimeLeft(), 15.f);

    for (int hit = 0; hit < 5; ++hit) {
        hitNext(mode);
        if (HasFatalFailure()) return;
    }
    // Each hit scrolled exactly one row, and the board rests in between.
    EXPECT_FALSE(mode->getBoard()->isGameRunning());
    // Five hits must move the board by five row heights, with less than 25 points of overshoot in
    // total.
    EXPECT_GE(mode->getBoard()->m_distance, 5 * mode->getBoard()->getRowHeight());
    EXPECT_LT(mode->getBoard()->m_distance, 5 * mode->getBoard()->getRowHeight() + 25.f);

    // The bar drains through green, yellow, orange and red; the clock never goes below zero.
    std::vector<tf::Color3B> colours{fillColour(mode)};
    // The limit of ten colours ends the loop if the fill keeps switching back and forth.
    while (!mode->getIsGameOver() && colours.size() < 10) {
        frames(1);
        const float percentage = mode->getProgressBar()->getPercentage();
        // Fifteen seconds are 100 percent, so the percentage is the time left divided by 0.15: 7.5
        // s gives 50.
        EXPECT_NEAR(percentage, mode->getTimeLeft() / 0.15f, 1e-3f);
        EXPECT_GE(mode->getTimeLeft(), 0.f);
        if (!(fillColour(mode) == colours.back())) {
            colours.push_back(fillColour(mode));
            // The new colour is already counted here: the second must appear below 75 percent, the
            // third below 50 and the fourth below 25.
            EXPECT_LT(percentage, 100.f - 25.f * (colours.size() - 1)) << colours.size();
        }
        // A clock that has not started would keep the loop running forever, so this stops the test
        // in the first round.
        ASSERT_LT(mode->getTimeLeft(), 15.f);
    }
    EXPECT_EQ(colours, (std::vector<tf::Color3B>{kGreen, kYellow, kOrange, kRed}));
    EXPECT_EQ(mode->getTimeLeft(), 0.f);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "00:00:00");
    EXPECT_TRUE(mode->getChildByName("timeOutSp"));
    EXPECT_EQ(tf::AudioEngine::getInstance()->getLastEffectPath(), "music/beep.mp3");
    // The clock stopped with the game.
    frames(5);
    EXPECT_EQ(mode->getScoreLabel()->getString(), "00:00:00");

    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getMode(), 4);
    EXPECT_EQ(result->getSubMode(), 0) << "the result knows \"15\\\"\"";
    EXPECT_FALSE(result->getIsFailed());
    EXPECT_TRUE(result->getIsNewBest());
    EXPECT_EQ(storedBest("mode_zen_15_new_record"), 5.f);
}

TEST_F(CTimeLimitModeTest, AWrongTapEndsTheGameButItsRowsStillCount) {
    CTimeLimitMode* mode = startTimeLimit(3);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->getRecordKey(), "mode_zen_100");
    // A too-early touch already starts the clock, with nothing hit.
    CColorRow* second = mode->getBoard()->getAllRows()[2];
    tapTile(second, second->getTargetPos());
    EXPECT_FALSE(mode->getStartHint()->isVisible());
    frames(12);
    EXPECT_LT(mode->getTimeLeft(), 100.f - 0.15f);
    EXPECT_EQ(mode->getCurRowNumber(), 0);

    for (int hit = 0; hit < 3; ++hit) {
        hitNext(mode);
        if (HasFatalFailure()) return;
    }
    CColorRow* cur = mode->getCurRow();
    ASSERT_TRUE(cur);
    // Two columns further on, wrapping at four, is never the target itself: a target in column 3
    // gives column 1.
    tapTile(cur, (cur->getTargetPos() + 2) % 4);
    EXPECT_TRUE(mode->getIsGameOver());
    // The beep belongs to time running out, so it must not be the last sound after a wrong tile.
    EXPECT_NE(tf::AudioEngine::getInstance()->getLastEffectPath(), "music/beep.mp3")
        << "the ordinary error sound";
    const float left = mode->getTimeLeft();
    frames(10);
    EXPECT_EQ(mode->getTimeLeft(), left) << "the clock stops";

    CGameFinishedScene* result = waitForResult();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->getSubMode(), 3);
    EXPECT_EQ(storedBest("mode_zen_100_new_record"), 3.f);
}

TEST_F(CTimeLimitModeTest, TheTableRowGivesTheFourLimits) {
    CModeTable* table = CSingleton<CModeTable>::getInstance();
    ASSERT_EQ(table->find(CTimeLimitMode::kMode)->subModeCount(), 4);
    const int limits[] = {15, 30, 50, 100};
    for (int sub = 0; sub < 4; ++sub) {
        // The scenes are only created, not shown, because the limit, its text and the speed are
        // already set by then.
        auto* scene = dynamic_cast<CTimeLimitMode*>(table->createScene(CTimeLimitMode::kMode, sub));
        ASSERT_TRUE(scene) << sub;
        EXPECT_EQ(scene->m_timeLimit, static_cast<float>(limits[sub]));
        EXPECT_EQ(scene->m_limitText, std::to_string(limits[sub]));
        EXPECT_EQ(scene->m_startSpeed, 1200);
    }
}

}  // namespace
