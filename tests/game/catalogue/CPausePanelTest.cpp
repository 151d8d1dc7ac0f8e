/*
 * Checks pausing, resuming, leaving and restarting a game from the pause panel. Each test begins
 * in an arcade run pushed above the fixture's scene, with its first tile already touched. Keys go
 * through the dispatcher and panel buttons are tapped at their place on the window, so input takes
 * the same path as a player's. The last two tests put another screen on show: a game in a plain
 * scene, and a screen that is no game.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "game/catalogue/CGameKeys.h"
#include "game/catalogue/CModeTable.h"
#include "game/catalogue/CPausePanel.h"
#include "game/data/GameData.h"
#include "game/modes/CArcadMode.h"
#include "game/modes/ModeTestFixture.h"
#include "game/physics/FlySky.h"
#include "game/tiles/CColorMoveView.h"
#include "game/tiles/CColorRow.h"
#include "game/ui/Tools.h"
#include "game/ui/zokUIButton.h"

namespace {

using Key = tf::EventKeyboard::KeyCode;

// An endless arcade run started as the catalogue starts it, the board already scrolling.
class CPausePanelTest : public ModeTest {
  protected:
    void SetUp() override {
        ModeTest::SetUp();
        CSingleton<CModeTable>::getInstance()->start(CArcadMode::kMode, 1);
        frames(2);
        game = dynamic_cast<CArcadMode*>(director()->getRunningScene());
        ASSERT_TRUE(game);
        CColorRow* first = game->getCurRow();
        ASSERT_TRUE(first);
        // The board starts to scroll with the first correct tile, so the row's handler is called
        // directly. A failed assertion earlier in this method keeps the test body from running.
        first->_onBlockTouch(first->getTargetNode());
        frames(5);
    }
    static void press(Key key) {
        dispatcher()->handleKeyPressed(key);
        dispatcher()->handleKeyReleased(key);
        frames(1);
    }
    // Looked up by name on every call, as the panel comes and goes; null means the game is not
    // paused.
    CPausePanel* panel() const {
        return dynamic_cast<CPausePanel*>(game->getChildByName(CPausePanel::kName));
    }
    // Where the row the game expects next is on the window.
    float boardY() const { return tileCentre(game->getCurRow(), 0).y; }
    // The panel's button showing `image`, tapped at its centre like a finger.
    void tapButton(const std::string& image) {
        // A button's node carries its picture's name. A failed assertion here leaves only this
        // helper, and the calling test goes on.
        auto* found = dynamic_cast<zokUIButton*>(seekNodeByName(panel(), image));
        ASSERT_TRUE(found) << image;
        frames(20);  // the panel's opening bounce
        const tf::Size size = found->getNormalNode()->getContentSize();
        // The centre is worked out in the node's own space, (50, 20) for a button of 100 by 40,
        // and then converted, so the panel's placing and scale are included.
        const tf::Vec2 at =
            found->getNormalNode()->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
        tap(at.x, at.y);
        frames(2);
    }

    CArcadMode* game = nullptr;
};

TEST_F(CPausePanelTest, EscapeStopsTheBoardAndItsTilesUntilEscapeResumes) {
    press(Key::KEY_ESCAPE);
    ASSERT_TRUE(panel());
    const float pausedAt = boardY();
    // The tap below lands on the right tile, so if it got through the panel this number would
    // change.
    const int rows = game->getCurRowNumber();
    frames(60);
    EXPECT_EQ(boardY(), pausedAt) << "the board stands still";
    // A finger on the target tile does not reach the game.
    const tf::Vec2 target = tileCentre(game->getCurRow(), game->getCurRow()->getTargetPos());
    tap(target.x, target.y);
    frames(1);
    EXPECT_EQ(game->getCurRowNumber(), rows);
    EXPECT_FALSE(game->getIsGameOver());

    press(Key::KEY_ESCAPE);
    EXPECT_FALSE(panel()) << "Escape on the panel resumes";
    frames(5);
    EXPECT_NE(boardY(), pausedAt) << "the board scrolls again";
}

TEST_F(CPausePanelTest, WhatTheGameHadPausedItselfStaysPausedAfterResume) {
    int stillTicks = 0, liveTicks = 0;
    tf::Node* still = tf::Node::create();
    tf::Node* live = tf::Node::create();
    game->addChild(still);
    game->addChild(live);
    still->schedule([&](float) { ++stillTicks; }, "tick");
    live->schedule([&](float) { ++liveTicks; }, "tick");
    // Paused before the panel opens. Resuming must wake only the nodes that the panel itself put
    // to sleep, so this one has to stay silent while the other ticks again.
    still->pause();
    press(Key::KEY_ESCAPE);
    frames(5);
    EXPECT_EQ(liveTicks, 0);
    press(Key::KEY_ESCAPE);
    frames(5);
    EXPECT_GT(liveTicks, 4);
    EXPECT_EQ(stillTicks, 0);
}

TEST_F(CPausePanelTest, LosingTheFocusPausesOnceAndTheBackKeyStaysTheGamesOwn) {
    // The back key is the game's (it ignores it); only Escape and focus loss pause.
    press(Key::KEY_BACK);
    EXPECT_FALSE(panel());
    CGameKeys* keys = CGameKeys::of(game);
    ASSERT_TRUE(keys);
    keys->openPause();
    // The second call finds the panel already open and must not add another.
    keys->openPause();
    ASSERT_TRUE(panel());
    int panels = 0;
    // Each comparison adds 1 or 0, which counts the children bearing the panel's name.
    for (tf::Node* child : game->getChildren()) panels += child->getName() == CPausePanel::kName;
    EXPECT_EQ(panels, 1);
}

TEST_F(CPausePanelTest, BackToTheCatalogueLeavesALostGameWithoutARecordOrResult) {
    // The game is gone once the player has left it.
    const std::string record = game->getRecordKey();
    press(Key::KEY_ESCAPE);
    tapButton("pause_back.png");
    // Long enough for a result screen to show up if leaving had wrongly ended the game as a loss.
    frames(60);
    EXPECT_EQ(director()->getRunningScene(), scene) << "the screen the game was started from";
    EXPECT_LT(storedBest(record), 0.f);
}

TEST_F(CPausePanelTest, RestartPlaysTheSameSubModeAfresh) {
    const std::string plays = "playMode_02";
    // Already includes the play counted when SetUp started the game, so the restart must add
    // exactly one.
    const int before = GameData::getInstance()->getPlayTimes(plays);
    const std::string record = game->getRecordKey();
    // Held, so that a fresh game cannot take the paused one's freed place and look the same.
    const tf::RefPtr<CArcadMode> paused(game);
    press(Key::KEY_ESCAPE);
    tapButton("pause_restart.png");
    frames(2);
    auto* fresh = dynamic_cast<CArcadMode*>(director()->getRunningScene());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, game);
    EXPECT_EQ(fresh->getRecordKey(), record) << "the same sub-mode";
    EXPECT_EQ(fresh->getCurRowNumber(), 0);
    EXPECT_EQ(GameData::getInstance()->getPlayTimes(plays), before + 1);
    // The fixture's scene and the new game; a restart pushed on top of the paused game would make
    // three.
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "in place of the paused game";
}

TEST_F(CPausePanelTest, AGameOnAPlainSceneOfItsOwnPausesToo) {
    // Removes the arcade game from SetUp. The panel is looked up on the new scene below because
    // panel() searches the old game.
    director()->popScene();
    frames(1);
    tf::Scene* rising = CSingleton<CModeTable>::getInstance()->start(FlySky::kMode, 0);
    ASSERT_TRUE(rising);
    frames(2);
    ASSERT_EQ(director()->getRunningScene(), rising);
    EXPECT_FALSE(dynamic_cast<CSceneEx*>(rising)) << "no screen of the game kit";
    press(Key::KEY_ESCAPE);
    EXPECT_TRUE(rising->getChildByName(CPausePanel::kName));
}

TEST_F(CPausePanelTest, EscapeOnAScreenThatIsNoGameIsTheBackKey) {
    struct Screen : CSceneEx {
        int backs = 0;
        void onkeyBack() override { ++backs; }
    };
    // Pushed directly instead of started through the mode table, so no game keys are attached to
    // it and Escape has no panel to open.
    auto* screen = new Screen();
    screen->autorelease();
    director()->pushScene(screen);
    frames(1);
    press(Key::KEY_ESCAPE);
    EXPECT_EQ(screen->backs, 1);
    EXPECT_FALSE(CGameKeys::of(screen));
}

}  // namespace
