/*
 * Checks the screen shown after a game: score text and stored best, title and sub-mode, the three
 * ways out, and the special looks for a new best and a failed game. A test creates the screen,
 * gives it mode and score, and, where it needs the running screen, pushes it over the menu with
 * show(). Fake rows stand in for real modes; their starter notes the sub-mode and returns an empty
 * scene. Leaving takes several frames, so tests run frames after a tap before they look at the
 * scene stack.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/events/EventKeyboard.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/FakeModeRow.h"
#include "game/data/GameData.h"
#include "game/host/CJavaHelper.h"
#include "game/host/FullAdsHandler.h"
#include "game/host/HostRegistry.h"
#include "game/results/CGameFinishedScene.h"
#include "game/ui/MySprite.h"
#include "game/ui/UiTestFixture.h"
#include "game/ui/zokUIButton.h"

namespace {

// The result screen over a stand-in menu scene, on a fresh store with the generated pictures,
// and the host's events recorded.
class CGameFinishedSceneTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameData::getInstance()->initData();
        tf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("platform.plist");
        HostRegistry* host = HostRegistry::getInstance();
        host->clear();
        host->add(CJavaHelper::kFunctionLibrary, "doEventByName", "(Ljava/lang/String;)V",
                  [this](const HostArgs& args) {
                      events.push_back(std::get<std::string>(args.at(0)));
                      return HostValue(false);
                  });
    }
    void TearDown() override {
        FullAdsHandler::getInstance()->cleanFullCallbacks();
        HostRegistry::getInstance()->clear();
        UiTest::TearDown();
    }

    static tf::UserDefault* store() { return tf::UserDefault::getInstance(); }

    // Pushes the result scene over the menu and lets its opening zoom finish. The test keeps
    // the scene alive after it has left the stack, to look at it.
    CGameFinishedScene* show(CGameFinishedScene* result) {
        // The reference is taken before the push, because the stack gives up its own when the
        // scene is popped or replaced.
        m_kept.emplace_back(result);
        director()->pushScene(result);
        frames(12);
        return result;
    }
    // Taps a node of the result screen at its anchor point.
    static void tapOn(tf::Node* node) {
        // A node's position is in its parent's coordinates, so the parent has to convert it.
        const tf::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        tap(at.x, at.y);
    }
    // Searches two levels down in the running scene, not in the argument, so the result must
    // already be on screen. If there were several such sprites, the last one found would be
    // returned.
    static MySprite* randomButton(CGameFinishedScene*) {
        MySprite* found = nullptr;
        for (tf::Node* node : director()->getRunningScene()->getChildren()) {
            for (tf::Node* child : node->getChildren()) {
                if (auto* sprite = dynamic_cast<MySprite*>(child)) found = sprite;
            }
        }
        return found;
    }
    // A row for `mode` whose starter makes a plain scene and remembers the sub-mode asked for.
    CModeTable::Row fakeRow(int mode, int subModes) {
        CModeTable::Row row = FakeModeRow::basedOn(mode, subModes);
        // The name shows up in the recorded events when the mode is started, for example "Fake0"
        // for mode 0.
        row.event = "Fake" + std::to_string(mode);
        // Writes into the fixture's list, so a row must not be started after the test has ended.
        row.start = [this](int sub) {
            startedSubs.push_back(sub);
            return tf::Scene::create();
        };
        return row;
    }

    std::vector<std::string> events;
    std::vector<int> startedSubs;

  private:
    std::vector<tf::RefPtr<CGameFinishedScene>> m_kept;
};

TEST_F(CGameFinishedSceneTest, ScoreIsComparedWithTheStoredBestOfItsKey) {
    struct Case {
        const char* what;
        // Empty means that the key is missing from the store, which is not the same as a stored 0.
        std::optional<float> stored;
        float score;
        bool isTime, lowerIsBetter;
        const char* scoreText;
        bool newBest;
        const char* bestText;  // shown when it is not a new best
        float storedAfter;
    };
    // The rows pin down three rules. An equal score is not a new best. A stored value that is
    // negative or far too large counts as no record, so 5 replaces 123456. And a score of 0 never
    // becomes the best: as a time it would be lower than 12.34, yet 12.34 stays.
    const Case cases[] = {
        {"first timed game", {}, 12.34f, true, true, "12.34\"", true, "", 12.34f},
        {"slower time", 12.34f, 13.f, true, true, "13.00\"", false, "12.34\"", 12.34f},
        {"faster time", 12.34f, 11.5f, true, true, "11.50\"", true, "", 11.5f},
        {"equal time", 12.34f, 12.34f, true, true, "12.34\"", false, "12.34\"", 12.34f},
        {"first count", {}, 7.f, false, false, "7", true, "", 7.f},
        {"first count of 0", {}, 0.f, false, false, "0", false, "0", 0.f},
        {"higher count", 42.f, 50.f, false, false, "50", true, "", 50.f},
        {"equal count", 42.f, 42.f, false, false, "42", false, "42", 42.f},
        {"lower count", 42.f, 10.f, false, false, "10", false, "42", 42.f},
        {"corrupt high best, count", 123456.f, 5.f, false, false, "5", true, "", 5.f},
        {"corrupt negative best, count", -3.f, 5.f, false, false, "5", true, "", 5.f},
        {"corrupt best, time", 99999.f, 20.5f, true, true, "20.50\"", true, "", 20.5f},
        {"corrupt negative best, time", -1.f, 20.5f, true, true, "20.50\"", true, "", 20.5f},
        {"time of 0 against a record", 12.34f, 0.f, true, true, "0.00\"", false, "12.34\"", 12.34f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows use one key, and the row before may have saved a best under it.
        store()->deleteValueForKey("classic_25_new_record");
        if (c.stored) store()->setFloatForKey("classic_25_new_record", *c.stored);

        CGameFinishedScene* result = CGameFinishedScene::create();
        result->setMode(0, "25");
        // The name is extended to form the record's key: "classic_25" is saved under
        // "classic_25_new_record".
        result->setScore("classic_25", c.score, c.isTime, c.lowerIsBetter);

        EXPECT_EQ(result->getScoreLabel()->getString(), c.scoreText);
        EXPECT_EQ(result->getIsNewBest(), c.newBest);
        // The panel with the old best and the new-best state exclude each other.
        EXPECT_EQ(result->getBestPanel()->isVisible(), !c.newBest);
        if (!c.newBest) {
            EXPECT_EQ(result->getBestLabel()->getString(), c.bestText);
        }
        // The default of 0 also covers the first count of 0, where it makes no difference whether
        // the key was written.
        EXPECT_FLOAT_EQ(store()->getFloatForKey("classic_25_new_record", 0.f), c.storedAfter);
    }
}

// The key exists but holds no number. The 31 has to be taken as a first score, and the damaged
// text is overwritten with a value that can be read again.
TEST_F(CGameFinishedSceneTest, DamagedTextUnderTheRecordKeyCountsAsNoRecord) {
    store()->setStringForKey("mode_arcade_normal_new_record", "garbage");
    CGameFinishedScene* result = CGameFinishedScene::create();
    result->setScore("mode_arcade_normal", 31.f, false, false);
    EXPECT_TRUE(result->getIsNewBest());
    EXPECT_FLOAT_EQ(store()->getFloatForKey("mode_arcade_normal_new_record"), 31.f);
}

TEST_F(CGameFinishedSceneTest, MinutesAndSecondsForTheExtendedScore) {
    CGameFinishedScene* first = CGameFinishedScene::create();
    first->setScore_Ex("LandMine_1", 125.7f, true);
    // The fraction is cut and not rounded: 125.7 s is 2 × 60 + 5, so 02:05, while rounding would
    // give 02:06. The record keeps the full 125.7.
    EXPECT_EQ(first->getScoreLabel()->getString(), "02:05");
    EXPECT_TRUE(first->getIsNewBest());
    EXPECT_FLOAT_EQ(store()->getFloatForKey("LandMine_1_new_record"), 125.7f);

    // A second screen has to find the record that the first one saved.
    CGameFinishedScene* slower = CGameFinishedScene::create();
    slower->setScore_Ex("LandMine_1", 3601.f, true);
    // Minutes are not carried into hours: 3601 = 60 × 60 + 1 gives 60:01.
    EXPECT_EQ(slower->getScoreLabel()->getString(), "60:01");
    EXPECT_FALSE(slower->getIsNewBest());
    EXPECT_TRUE(slower->getBestPanel()->isVisible());
    // Here the label has a "Best: " in front, unlike the bare number that setScore puts there.
    EXPECT_EQ(slower->getBestLabel()->getString(), "Best: 02:05");
}

TEST_F(CGameFinishedSceneTest, ModeGivesTheTitleAndTheSubModeTextItsIndex) {
    struct Case {
        int mode;
        const char* text;
        const char* title;
        int subMode;
    };
    // The title pictures follow the mode number: 78 plus the mode, so mode 4 gives 82 and mode 27
    // gives 105. The sub-mode is the place of the text in that mode's own list, and -1 stands for
    // a text the mode does not know or an empty one.
    const Case cases[] = {
        {0, "100", "bk_t_78.png", 2},      {0, "150", "bk_t_78.png", 3},
        {4, "15\"", "bk_t_82.png", 0},     {2, "novice", "bk_t_80.png", 2},
        {27, "Dgaoji", "bk_t_105.png", 1}, {32, "kzhuangjua", "bk_t_110.png", 2},
        {2, "Faster", "bk_t_80.png", -1},  {36, "", "bk_t_114.png", -1},
    };
    for (const Case& c : cases) {
        CGameFinishedScene* result = CGameFinishedScene::create();
        result->setMode(c.mode, c.text);
        EXPECT_EQ(result->getMode(), c.mode);
        EXPECT_EQ(result->getSubMode(), c.subMode) << c.text;
        EXPECT_EQ(result->getTitleSprite()->getDumpImage(), c.title) << c.mode;
    }
}

TEST_F(CGameFinishedSceneTest, RetryStartsTheSameModeAndSubModeAgain) {
    // Four sub-modes, so index 2, which the text "100" stands for in mode 0, is within range.
    FakeModeRow classic(fakeRow(0, 4));
    CGameFinishedScene* result = CGameFinishedScene::create();
    result->setMode(0, "100");
    result->setScore("classic_100", 30.f, true, true);
    show(result);

    tapOn(result->getRetryButton());
    // One frame is too short for the pause, so this catches a retry that starts at once.
    frames(1);
    EXPECT_TRUE(startedSubs.empty()) << "the retry waits for the short pause";
    frames(4);
    EXPECT_EQ(startedSubs, std::vector<int>{2});
    // Two scenes are the menu and the new game. Had the game been pushed on top of the result,
    // there would be three.
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "the new game takes the result's place";
    EXPECT_EQ(director()->getRunningScene(), result->getNextScene());
    EXPECT_EQ(events, std::vector<std::string>{"Fake0"});
}

// While the next game's pictures decode, the result screen stays: no frame shows the screen
// below it.
TEST_F(CGameFinishedSceneTest, RetryKeepsTheResultOnScreenUntilTheNextGameIsMade) {
    writeSolidPng("next_game.png", 300, 300, tf::Color4B::WHITE);
    CModeTable::Row row = fakeRow(0, 4);
    // The pictures listed in a row must be decoded before its starter is called.
    row.pictures = {"next_game.png"};
    FakeModeRow classic(row);
    CGameFinishedScene* result = CGameFinishedScene::create();
    result->setMode(0, "100");
    show(result);

    result->_onGameOver(2, 0);
    int framesOnResult = 0;
    // Ends when the starter has been called; the limit of ten frames keeps a start that never
    // comes from looping forever.
    for (; framesOnResult < 10 && startedSubs.empty(); ++framesOnResult) {
        // Checked before each frame, so neither the menu nor an empty screen can show up in
        // between unnoticed.
        ASSERT_EQ(director()->getRunningScene(), result);
        frames(1);
    }
    EXPECT_GT(framesOnResult, 1) << "made before its picture was decoded";
    EXPECT_EQ(startedSubs, std::vector<int>{2});
    // The starter has made the scene by now, but it becomes the running one with the next frame.
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), result->getNextScene());
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_NE(tf::TextureCache::getInstance()->getTextureForKey("next_game.png"), nullptr);
}

TEST_F(CGameFinishedSceneTest, RetryAfterAnUnknownSubModeDrawsOne) {
    FakeModeRow arcade(fakeRow(2, 3));
    CGameFinishedScene* result = CGameFinishedScene::create();
    // Mode 2 does not know this text, so the sub-mode is -1. A retry can't pass that on and draws
    // one of the three, 0 to 2, instead.
    result->setMode(2, "unknown");
    show(result);
    result->_onRetry();
    frames(4);
    ASSERT_EQ(startedSubs.size(), 1u);
    EXPECT_GE(startedSubs[0], 0);
    EXPECT_LT(startedSubs[0], 3);
}

TEST_F(CGameFinishedSceneTest, ExitGoesBackToTheScreenThatStartedTheGame) {
    FakeModeRow classic(fakeRow(0, 4));
    // The best of 20 is lower than the 25.5 scored below, so the screen opens with its best panel
    // and without the celebration.
    store()->setFloatForKey("classic_50_new_record", 20.f);
    CGameFinishedScene* result = CGameFinishedScene::create();
    result->setMode(0, "50");
    result->setScore("classic_50", 25.5f, true, true);
    show(result);
    pixelAt(0, 0, "result_score.png");
    director()->getEventDispatcher()->handleKeyReleased(tf::EventKeyboard::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), result) << "the back key does not leave";

    tapOn(result->getExitButton());
    frames(5);
    EXPECT_EQ(director()->getRunningScene(), scene);
    // Only the menu is left: the result was popped and nothing was put in its place.
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_TRUE(startedSubs.empty());
}

TEST_F(CGameFinishedSceneTest, TwoWaysOutTakenAtOnceLeaveOnlyTheResultScreen) {
    tf::Random::seed(5);
    // Repeats the screen's own draw with the same seed to learn which mode it will pick, so that
    // this mode can be given a fake row. The formula has to stay the same as the one used by the
    // random button.
    FakeModeRow drawn(fakeRow(static_cast<int>(tf::Random::lrand48() % 39), 0));
    CGameFinishedScene* result = show(CGameFinishedScene::create());
    // Seeded again because numbers may have been drawn since, and the draw must give the same mode
    // as above.
    tf::Random::seed(5);
    // Both are called before any frame runs, so the exit is still pending when the random game is
    // chosen. Were it still carried out, it would pop one scene too many.
    result->_onExit();
    result->_onRandomPlay();
    frames(5);
    EXPECT_EQ(startedSubs.size(), 1u);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "the pending exit pops nothing more";
    EXPECT_EQ(director()->getRunningScene(), result->getNextScene());
}

TEST_F(CGameFinishedSceneTest, RandomPlayStartsTheDrawnModeOrNothingWhenItHasNoRow) {
    tf::Random::seed(11);
    const int drawn = static_cast<int>(tf::Random::lrand48() % 39);
    for (bool built : {true, false}) {
        SCOPED_TRACE(built ? "drawn mode built" : "drawn mode not built");
        // An optional lets either branch fill in the row while it stays in place until the end of
        // the pass.
        std::optional<FakeModeRow> row;
        if (built) {
            row.emplace(fakeRow(drawn, 2));
        } else {
            row.emplace(FakeModeRow::unbuilt(drawn));
        }
        // Both passes share the fixture's lists, so the second must not see what the first
        // recorded.
        events.clear();
        startedSubs.clear();
        CGameFinishedScene* result = CGameFinishedScene::create();
        result->setMode(0, "25");
        show(result);

        // Seeded right before the tap, after the screen has opened, so that the next number drawn
        // is the one worked out above.
        tf::Random::seed(11);
        MySprite* random = randomButton(result);
        ASSERT_NE(random, nullptr);
        tapOn(random);
        // The next game's pictures arrive at the start of the frame after the tap's; it shows
        // from the frame after that.
        frames(3);
        ASSERT_FALSE(events.empty());
        // The tap is reported first and the started mode after it.
        EXPECT_EQ(events.front(), "randomInPage");
        if (built) {
            EXPECT_EQ(startedSubs.size(), 1u);
            EXPECT_EQ(events.back(), "Fake" + std::to_string(drawn));
            EXPECT_EQ(director()->getRunningScene(), result->getNextScene());
            EXPECT_EQ(director()->getSceneStackSize(), 2u);
        } else {
            EXPECT_TRUE(startedSubs.empty());
            // Without a row there is no second event and no next scene; the result screen closes
            // and the menu returns.
            EXPECT_EQ(events.size(), 1u);
            EXPECT_EQ(result->getNextScene(), nullptr);
            EXPECT_EQ(director()->getRunningScene(), scene);
            EXPECT_EQ(director()->getSceneStackSize(), 1u);
        }
        // Brings the stack back to the menu alone, which the counts in the next pass depend on.
        director()->popToRootScene();
        frames(1);
    }
}

TEST_F(CGameFinishedSceneTest, NewBestIsCelebrated) {
    CGameFinishedScene* result = CGameFinishedScene::create();
    result->setMode(0, "25");
    // Nothing is stored for this key yet, so the first score is a new best.
    result->setScore("classic_25", 12.34f, true, true);
    // Counted before the scene is shown, so that only sounds started from then on make the number
    // rise.
    const uint64_t effectsBefore = tf::AudioEngine::getInstance()->getEffectsStarted();
    show(result);
    frames(6);
    pixelAt(0, 0, "result_new_best.png");

    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    EXPECT_GT(audio->getEffectsStarted(), effectsBefore);
    EXPECT_EQ(audio->getLastEffectPath(), "music/newBest.mp3");
    EXPECT_EQ(result->getBestLabel()->getString(), "");
    tf::Node* root = result->getScoreLabel()->getParent();
    // Both flags collect over all children, since the order of the children is not fixed here.
    bool banner = false, sparks = false;
    for (tf::Node* child : root->getChildren()) {
        // The banner is known by its z-order of 11. Its scale is compared with exactly 1, which it
        // reaches only at the end of its shrinking, so with too few frames above this would fail.
        banner |= dynamic_cast<tf::Sprite*>(child) && child->getLocalZOrder() == 11 &&
                  child->getScaleX() == 1.f;
        sparks |= dynamic_cast<tf::ParticleSystem*>(child) != nullptr;
    }
    EXPECT_TRUE(banner) << "the new-best banner has shrunk into place";
    EXPECT_TRUE(sparks);
}

TEST_F(CGameFinishedSceneTest, FailedGameShowsTheFailedLookAndNoScore) {
    CGameFinishedScene* result = CGameFinishedScene::create();
    result->setMode(0, "25");
    // No score is given in this test, so the label has to be hidden by the failed state alone.
    result->setIsFailed(true);
    show(result);
    frames(6);

    EXPECT_FALSE(result->getScoreLabel()->isVisible());
    EXPECT_FALSE(result->getIsNewBest());
    std::vector<std::string> pictures;
    for (tf::Node* child : result->getScoreLabel()->getParent()->getChildren()) {
        // The background and title sprites carry their picture's file name as node name, which
        // makes the look testable without comparing pixels.
        pictures.push_back(child->getName());
    }
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "js_bg_5.jpg"), pictures.end());
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "bk_t_75.png"), pictures.end());
    // The other background must be absent, not merely covered by the failed one.
    EXPECT_EQ(std::find(pictures.begin(), pictures.end(), "js_bg_4.jpg"), pictures.end());
    // A missing key reads as the default 0, so this holds only if the failed game saved no best.
    EXPECT_FALSE(store()->getFloatForKey("classic_25_new_record", 0.f) > 0.f);
    pixelAt(0, 0, "result_failed.png");
}

}  // namespace
