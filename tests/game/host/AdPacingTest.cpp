/*
 * Counts finished games through CGameDataMgr and measures in simulated time how long each one
 * holds back its continuation. The count lives in GameData, which the fixture loads from a store
 * in a temporary folder, so every test can set its own starting count. The test plays the host's
 * part: adReady decides whether an ad can be shown, and onInterstitialClosed reports that it has
 * gone.
 */
#include "HostTest.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/data/CGameDataMgr.h"
#include "game/data/GameData.h"
#include "support/TempFolder.h"

namespace {

// Finished games counted through the data manager, with a fresh store.
class AdPacingTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        m_savedWritable = tf::FileUtils::getInstance()->getWritablePath();
        // The open store goes before the path changes, so the next access opens one in the
        // temporary folder and initData reads from there. TearDown keeps the same order to return
        // to the saved folder.
        tf::UserDefault::destroyInstance();
        tf::FileUtils::getInstance()->setWritablePath(m_folder.path());
        GameData::getInstance()->initData();
    }
    void TearDown() override {
        tf::UserDefault::destroyInstance();
        tf::FileUtils::getInstance()->setWritablePath(m_savedWritable);
        GameData::getInstance()->initData();
        HostTest::TearDown();
    }

    // Finishes one game; answers how long its continuation waited (-1: it never ran).
    float finishGame() {
        int runs = 0;
        CSingleton<CGameDataMgr>::getInstance()->doUpdateFullAdCount([&runs] { ++runs; });
        float waited = 0.f;
        // A continuation that runs inside the call leaves waited at 0. Ten seconds are more than
        // the roughly five after which an unclosed ad times out.
        while (runs == 0 && waited < 10.f) {
            if (countCalls("doShowFullAd") > 0 && waited >= 1.f) {
                // The player closes the ad after a second.
                calls.clear();
                // The calls were cleared first, so the ad is no longer found on later frames and
                // its closing is reported once.
                CPlatformDelegate::onInterstitialClosed();
            }
            advance(kFrame);
            waited += kFrame;
        }
        // Six more seconds outlast the ad's timeout, which would show up here as a second run.
        advance(6.f);
        EXPECT_LE(runs, 1);
        return runs == 1 ? waited : -1.f;
    }

  private:
    tftest::TempFolder m_folder;
    std::string m_savedWritable;
};

TEST_F(AdPacingTest, EveryThirdFinishedGameWaitsForAnAdOrAShortPause) {
    struct Case {
        bool adReady;
        bool adShown;
        float minWait, maxWait;
    };
    const Case straight{false, false, 0.f, 0.f};
    for (const bool ready : {false, true}) {
        GameData::getInstance()->setCountNumber(0);
        // With an ad the wait is the second until it closes plus about 0.3 s for the report to
        // arrive. Without one it is only the short pause.
        const Case third = ready ? Case{true, true, 1.2f, 1.4f} : Case{false, false, 0.05f, 0.2f};
        adReady = ready;
        // Seven games reach the waits at games 3 and 6 and one game beyond, and the stored count
        // keeps rising through them.
        for (int game = 1; game <= 7; ++game) {
            const Case& c = game % 3 == 0 ? third : straight;
            calls.clear();
            const float waited = finishGame();
            EXPECT_GE(waited, c.minWait) << "game " << game << " ready " << ready;
            EXPECT_LE(waited, c.maxWait) << "game " << game << " ready " << ready;
            EXPECT_EQ(countCalls("doRequestFullAd"), game % 3 == 0 ? 0u : 1u) << "game " << game;
            EXPECT_EQ(GameData::getInstance()->getCountNumber(), game);
            EXPECT_EQ(scene->getChildByName("dialog_banLayer"), nullptr);
        }
    }
}

TEST_F(AdPacingTest, AnAdTheHostNeverClosesTimesOutAndItsLateReportRunsNothing) {
    adReady = true;
    // A stored count of 2 makes the next finished game the third, the one that shows an ad.
    GameData::getInstance()->setCountNumber(2);
    int runs = 0;
    CSingleton<CGameDataMgr>::getInstance()->doUpdateFullAdCount([&runs] { ++runs; });
    EXPECT_EQ(countCalls("doShowFullAd (Z)V true"), 1u);
    // The two waits enclose the timeout: nothing has run at 4.9 s, and the continuation has run by
    // 5.3 s.
    advance(4.9f);
    EXPECT_EQ(runs, 0);
    advance(0.4f);
    EXPECT_EQ(runs, 1);

    CPlatformDelegate::onInterstitialClosed();
    advance(1.f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(scene->getChildByName("dialog_banLayer"), nullptr);
}

}  // namespace
