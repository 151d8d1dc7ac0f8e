// Boots the real program the way a player starts the app, and looks at the screen and the store
// from the outside.
#include <optional>
#include <string>

#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

class Boot : public TilefallProgram {
  protected:
    // One whole run: the loading scene, then the menu, then quit.
    void bootToMenu() {
        ChildProcess child = drive();
        ASSERT_TRUE(child.started());

        std::optional<JsonValue> first = look(child);
        ASSERT_TRUE(first) << stderrText();
        const JsonValue* loading = findByType(*first, "Loading");
        ASSERT_TRUE(loading) << "the loading scene comes first";
        ASSERT_TRUE(findByType(*loading, "LayerColor"));
        EXPECT_EQ((*findByType(*loading, "LayerColor"))["color"][0].asNumber(), 255);
        const JsonValue* splash = findByType(*loading, "Sprite");
        ASSERT_TRUE(splash);
        // The picture is stored encoded: it has its size only when the decoder restored it.
        EXPECT_EQ((*splash)["image"].asString(), "slashscreen.jpg");
        EXPECT_EQ((*splash)["width"].asNumber(), 480);
        EXPECT_EQ((*splash)["scaleX"].asNumber(), 0.5);

        std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
        ASSERT_TRUE(menu) << "the menu follows the loads\n" << stderrText();
        EXPECT_FALSE(findByType(*menu, "Loading"));
        const JsonValue* background = findByType(*menu, "LayerColor");
        ASSERT_TRUE(background);
        EXPECT_EQ((*background)["color"][1].asNumber(), 234);

        // The frame after the menu's first one finishes its setup.
        child.writeLine("wait 1");
        quit(child);
    }
};

TEST_F(Boot, FreshDataFolderShowsLoadingThenMenuAndCountsRuns) {
    const StoreFile store(dataDir());
    EXPECT_EQ(store.number("RunTimes"), std::nullopt);
    bootToMenu();
    // The rate prompt counts from 1: the first run stores 2.
    EXPECT_EQ(store.number("RunTimes"), 2);
    // The loading scene raises the flag; the menu takes it down once it has loaded its sheets,
    // the frame after its first one.
    EXPECT_EQ(store.number("jiaZai"), 0);

    // The second run starts from what the first one left.
    bootToMenu();
    EXPECT_EQ(store.number("RunTimes"), 3);
}

TEST_F(Boot, KilledRightAfterAStoreWriteKeepsTheValue) {
    const StoreFile store(dataDir());
    {
        ChildProcess child = drive();
        // An answer means the launch is over, and with it the write of the run count.
        ASSERT_TRUE(look(child)) << stderrText();
        child.killNow();
    }
    EXPECT_EQ(store.number("RunTimes"), 2);

    std::string output;
    EXPECT_EQ(ChildProcess::run(headless({"--frames", "2"}), "", {}, stderrFile(), &output), 0)
        << stderrText();
    EXPECT_EQ(store.number("RunTimes"), 3);
}

}  // namespace
