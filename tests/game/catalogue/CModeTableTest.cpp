#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"
#include "game/catalogue/FakeModeRow.h"
#include "game/data/GameData.h"
#include "game/host/CJavaHelper.h"
#include "game/host/HostRegistry.h"
#include "game/ui/UiTestFixture.h"

namespace {

using Row = CModeTable::Row;
using Prefix = CModeTable::EventPrefix;

// A running scene, a fresh store and the host's events recorded.
class CModeTableTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        GameData::getInstance()->initData();
        HostRegistry* host = HostRegistry::getInstance();
        host->clear();
        host->add(CJavaHelper::kFunctionLibrary, "doEventByName", "(Ljava/lang/String;)V",
                  [this](const HostArgs& args) {
                      events.push_back(std::get<std::string>(args.at(0)));
                      return HostValue(false);
                  });
    }
    void TearDown() override {
        HostRegistry::getInstance()->clear();
        UiTest::TearDown();
    }

    // A row whose starter makes a plain scene and remembers the sub-modes it was asked for.
    Row fakeRow(int mode, const std::string& event, int subModes) {
        Row row = FakeModeRow::basedOn(mode, subModes);
        row.event = event;
        row.start = [this](int sub) {
            startedSubs.push_back(sub);
            return tf::Scene::create();
        };
        return row;
    }

    std::vector<std::string> events;
    std::vector<int> startedSubs;
};

TEST_F(CModeTableTest, EventNameCarriesThePrefixOfTheDialogItWasStartedFrom) {
    struct Case {
        Prefix prefix;
        int popMenu;
        const char* expected;
    };
    const Case cases[] = {
        {Prefix::Dash, 0, "Classic"},         {Prefix::Dash, 1, "F-Classic"},
        {Prefix::Dash, 2, "H-Classic"},       {Prefix::Dash, 3, "Classic"},
        {Prefix::Underscore, 0, "Classic"},   {Prefix::Underscore, 1, "F_Classic"},
        {Prefix::Underscore, 2, "H_Classic"},
    };
    for (const Case& c : cases) {
        Row row = fakeRow(0, "Classic", 4);
        row.prefix = c.prefix;
        EXPECT_EQ(CModeTable::eventName(row, c.popMenu), c.expected) << "pop menu " << c.popMenu;
    }
}

TEST_F(CModeTableTest, SubModeInRangeIsKeptAndAnyOtherIsDrawnFromTheRange) {
    const Row three = fakeRow(8, "dizhen", 3);
    for (int sub : {0, 1, 2}) EXPECT_EQ(CModeTable::chooseSubMode(three, sub), sub);

    tf::Random::seed(7);
    std::set<int> drawn;
    for (int i = 0; i < 300; ++i) {
        for (int sub : {-1, 3, 99}) {
            const int chosen = CModeTable::chooseSubMode(three, sub);
            ASSERT_GE(chosen, 0);
            ASSERT_LT(chosen, 3);
            drawn.insert(chosen);
        }
    }
    EXPECT_EQ(drawn.size(), 3u) << "every sub-mode can be drawn";

    const Row none = fakeRow(9, "Moutain", 0);
    for (int sub : {-1, 0, 5}) EXPECT_EQ(CModeTable::chooseSubMode(none, sub), 0);
}

TEST_F(CModeTableTest, StartPushesTheSceneOfTheChosenSubModeAndReportsItsEvent) {
    FakeModeRow zen(fakeRow(4, "Zen", 4));
    GameData::getInstance()->setPopMenuNumber(1);

    tf::Scene* started = FakeModeRow::table()->start(4, 2);
    ASSERT_NE(started, nullptr);
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), started);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_EQ(startedSubs, std::vector<int>{2});
    EXPECT_EQ(events, std::vector<std::string>{"F-Zen"});
}

TEST_F(CModeTableTest, RelayReportsItsPlainNameBeforeThePrefixedOne) {
    Row relay = fakeRow(26, "Relay", 0);
    relay.plainEventFirst = true;
    FakeModeRow row(relay);
    GameData::getInstance()->setPopMenuNumber(2);

    ASSERT_NE(FakeModeRow::table()->start(26, -1), nullptr);
    EXPECT_EQ(startedSubs, std::vector<int>{0});
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Relay", "H-Relay"}));
}

TEST_F(CModeTableTest, ModeWithoutRowOrWithoutSceneStartsNothing) {
    Row broken = fakeRow(5, "Baoxue", 0);
    broken.start = [](int) -> tf::Scene* { return nullptr; };
    FakeModeRow failing(broken);

    for (int mode : {-1, 39, 5}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(FakeModeRow::table()->start(mode, 0), nullptr) << "mode " << mode;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("mode " + std::to_string(mode)), std::string::npos) << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    frames(1);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_TRUE(events.empty());
}

// A tap's game is made at the start of the frame after the tap's, when its pictures are in,
// never in the tap's own, and shown from the frame after; of two taps before they arrive only
// the second starts, and one whose screen has gone starts nothing.
TEST_F(CModeTableTest, AGameIsMadeOnceItsPicturesAreInAndOnlyTheLastTapStartsIt) {
    writeSolidPng("zen.png", 64, 32, tf::Color4B::WHITE);
    writeSolidPng("snow.png", 32, 64, tf::Color4B::WHITE);
    Row zen = fakeRow(4, "Zen", 0);
    zen.pictures = {"zen.png"};
    Row snow = fakeRow(5, "Baoxue", 0);
    snow.pictures = {"zen.png", "snow.png", "nowhere.png"};
    FakeModeRow zenRow(zen);
    FakeModeRow snowRow(snow);
    tf::TextureCache* textures = tf::TextureCache::getInstance();

    FakeModeRow::table()->startWhenReady(4, 0);
    FakeModeRow::table()->startWhenReady(5, 0);
    frames(1);
    EXPECT_TRUE(startedSubs.empty()) << "made before its pictures were in";
    frames(1);
    // A missing picture does not hold the game back.
    EXPECT_EQ(startedSubs.size(), 1u);
    EXPECT_EQ(director()->getSceneStackSize(), 1u) << "made and shown in one frame";
    frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"Baoxue"});
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_NE(textures->getTextureForKey("zen.png"), nullptr);
    EXPECT_NE(textures->getTextureForKey("snow.png"), nullptr);

    // With its pictures in, the game is made in the tap's own frame.
    FakeModeRow::table()->startWhenReady(4, 0);
    EXPECT_EQ(startedSubs.size(), 2u);
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Baoxue", "Zen"}));

    // The player went back before the pictures came: nothing starts.
    writeSolidPng("late.png", 8, 8, tf::Color4B::WHITE);
    Row late = fakeRow(6, "Turn", 0);
    late.pictures = {"late.png"};
    FakeModeRow lateRow(late);
    frames(1);
    FakeModeRow::table()->startWhenReady(6, 0);
    director()->popScene();
    frames(3);
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(startedSubs.size(), 2u);
}

// The pictures already in are held until the game is made: a clean-up of unused textures while
// the others load does not let them go.
TEST_F(CModeTableTest, PicturesInAlreadyAreKeptWhileTheOthersLoad) {
    writeSolidPng("kept.png", 16, 16, tf::Color4B::WHITE);
    writeSolidPng("slow.png", 16, 16, tf::Color4B::WHITE);
    tf::TextureCache* textures = tf::TextureCache::getInstance();
    ASSERT_NE(textures->addImage("kept.png"), nullptr);
    tf::AutoreleasePool::getInstance().drain();
    Row zen = fakeRow(4, "Zen", 0);
    zen.pictures = {"kept.png", "slow.png"};
    FakeModeRow row(zen);

    bool keptWhenReady = false;
    FakeModeRow::table()->prepare(
        4, [&] { keptWhenReady = textures->getTextureForKey("kept.png") != nullptr; });
    textures->removeUnusedTextures();
    frames(2);
    EXPECT_TRUE(keptWhenReady);
}

// Preparing a game lets go what no screen shows any more before its own pictures decode, so
// the two are not held at once; a picture of the game's own that is in already stays as it is.
TEST_F(CModeTableTest, PreparingAGameLetsGoThePicturesNoScreenShows) {
    writeSolidPng("splash.png", 64, 64, tf::Color4B::WHITE);
    writeSolidPng("board.png", 16, 16, tf::Color4B::WHITE);
    tf::TextureCache* textures = tf::TextureCache::getInstance();
    ASSERT_NE(textures->addImage("splash.png"), nullptr);
    tf::Texture2D* board = textures->addImage("board.png");
    ASSERT_NE(board, nullptr);
    tf::AutoreleasePool::getInstance().drain();
    Row zen = fakeRow(4, "Zen", 0);
    zen.pictures = {"board.png"};
    FakeModeRow row(zen);

    bool ready = false;
    FakeModeRow::table()->prepare(4, [&] { ready = true; });
    EXPECT_EQ(textures->getTextureForKey("splash.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("board.png"), board) << "decoded again";
    frames(2);
    EXPECT_TRUE(ready);
}

}  // namespace
