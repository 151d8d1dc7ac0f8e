/*
 * Plays whole games against a Java host to check when a full-screen ad appears and how the result
 * scene waits for it. Losing a game raises a stored counter; the first two games only request an
 * ad, and the third shows one. While the ad is up the game's scene stays current behind a blocking
 * layer. The close report comes from a Java thread, and the result scene follows some frames
 * later.
 */
#include <gtest/gtest.h>

#include <string>

#include "JavaTestVm.h"
#include "game/data/GameData.h"
#include "game/modes/CClassicNormal.h"
#include "game/modes/ModeTestFixture.h"
#include "game/results/CGameFinishedScene.h"

namespace {

using tftest::JavaTestVm;

// Whole games on a fresh store, with the Java test host as the game's host.
class JavaAdPacingTest : public ModeTest {
  protected:
    void SetUp() override {
        ModeTest::SetUp();
        JavaTestVm::loadGame();
        // Drops whatever loading the game recorded, so the tests see only their own calls.
        JavaTestVm::takeCalls();
    }
    void TearDown() override {
        EXPECT_EQ(JavaTestVm::takeJniWarnings(), "");
        ModeTest::TearDown();
    }

    // Starts a race over 25 rows and loses it with a wrong tap on the first row.
    CClassicNormal* loseClassic() {
        CClassicNormal* mode = CClassicNormal::create();
        // Length and speed are set before the mode is shown, because the race starts from them.
        mode->m_targetRows = 25;
        mode->m_startSpeed = CClassicNormal::kStartSpeed;
        show(mode);
        CColorRow* first = mode->getCurRow();
        // ASSERT_TRUE returns without a value and cannot be used in a function that returns a
        // pointer, hence EXPECT_TRUE followed by an if.
        EXPECT_TRUE(first);
        if (first) tapTile(first, besideTarget(first));
        EXPECT_TRUE(mode->getIsGameOver());
        return mode;
    }

    static bool recorded(const std::string& calls, const std::string& call) {
        // Newlines around both texts make this match whole lines: "vibrate 25" is not found in
        // "vibrate 250".
        return ("\n" + calls + "\n").find("\n" + call + "\n") != std::string::npos;
    }
};

TEST_F(JavaAdPacingTest, TheThirdGameShowsTheHostsAdAndTheResultFollowsItsCloseFromAJavaThread) {
    ASSERT_EQ(GameData::getInstance()->getCountNumber(), 0);
    for (int game = 1; game <= 2; ++game) {
        loseClassic();
        ASSERT_TRUE(waitForResult()) << "game " << game;
        const std::string calls = JavaTestVm::takeCalls();
        EXPECT_TRUE(recorded(calls, "doRequestFullAd")) << calls;
        EXPECT_FALSE(recorded(calls, "doShowFullAd true")) << calls;
        director()->popScene();
        frames(1);
    }

    CClassicNormal* third = loseClassic();
    std::string calls;
    // takeCalls empties the record, so the pieces are collected here, with a newline between them
    // to keep lines whole. The limit of 100 frames stops the loop if the ad never comes.
    for (int i = 0; i < 100 && !recorded(calls, "doShowFullAd true"); ++i) {
        frames(1);
        calls += JavaTestVm::takeCalls() + "\n";
    }
    ASSERT_TRUE(recorded(calls, "doShowFullAd true")) << calls;
    EXPECT_EQ(JavaTestVm::callLibrary("isAdShowing", "()Z"), HostValue(true));
    EXPECT_EQ(GameData::getInstance()->getCountNumber(), 3);

    // The player watches the ad for two seconds; the game waits behind its blocking layer.
    frames(40);
    EXPECT_EQ(director()->getRunningScene(), third);
    EXPECT_TRUE(third->getChildByName("dialog_banLayer"));

    JavaTestVm::callLibrary("closeAdFromThread", "()V");
    EXPECT_EQ(JavaTestVm::callLibrary("isAdShowing", "()Z"), HostValue(false));
    // Forty frames were two seconds, so these four are 0.2 seconds: the report is still being held
    // back. After four more the result must be there.
    frames(4);
    EXPECT_EQ(director()->getRunningScene(), third);
    frames(4);
    auto* result = dynamic_cast<CGameFinishedScene*>(director()->getRunningScene());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->getIsFailed());
    EXPECT_FALSE(result->getChildByName("dialog_banLayer"));
}

}  // namespace
