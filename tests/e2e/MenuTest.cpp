// A player's round of the main menu's overlays and screens, driven through the real program, with
// the choices read back from its store afterwards.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

class MenuTest : public TilefallProgram {
  protected:
    static const JsonValue* byImage(const JsonValue& screen, const std::string& image) {
        return BoardLook::withImage(screen, image, BoardLook::Shown::Anyway);
    }
    // The lowest table cell with that tag: the bottom strip of the colour choice.
    static const JsonValue* lowestCell(const JsonValue& screen, int tag) {
        const JsonValue* best = nullptr;
        for (const JsonValue* cell : BoardLook::all(screen, "TableViewCell")) {
            if ((*cell)["tag"].asNumber() == tag &&
                (!best || (*cell)["box"][1].asNumber() < (*best)["box"][1].asNumber()))
                best = cell;
        }
        return best;
    }
    bool shot(ChildProcess& child, const std::string& name) {
        return child.writeLine("shot " + dir.path() + name);
    }
};

TEST_F(MenuTest, SoundColourAndSongChoicesAreStoredAndSoundStaysOffAfterARestart) {
    {
        ChildProcess child = drive();
        std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
        ASSERT_TRUE(menu) << stderrText();
        ASSERT_TRUE(child.writeLine("wait 10"));
        ASSERT_TRUE(shot(child, "menu.png"));

        ASSERT_TRUE(tapOn(child, byImage(*menu, "sy_bt_4.png"), 30));
        std::optional<JsonValue> screen = look(child);
        ASSERT_TRUE(screen && findByType(*screen, "CSettingView")) << stderrText();
        ASSERT_TRUE(tapOn(child, byImage(*screen, "sz_ic_1.png"), 5));
        ASSERT_TRUE(shot(child, "settings.png"));
        ASSERT_TRUE(child.writeLine("key back") && child.writeLine("wait 5"));
        screen = look(child);
        ASSERT_TRUE(screen);
        EXPECT_FALSE(findByType(*screen, "CSettingView")) << "back closes the settings";

        ASSERT_TRUE(tapOn(child, byImage(*screen, "selColor.png"), 5));
        screen = waitForScene(child, "CColorSelectView");
        ASSERT_TRUE(screen) << stderrText();
        ASSERT_TRUE(tapOn(child, lowestCell(*screen, 3), 5));
        ASSERT_TRUE(shot(child, "colours.png"));
        ASSERT_TRUE(tapOn(child, byImage(*screen, "oto_back_pressed.png"), 5));
        screen = waitForScene(child, "CMainMenu");
        ASSERT_TRUE(screen) << "the colour choice goes back to the menu";

        ASSERT_TRUE(tapOn(child, byImage(*screen, "setBtn1.png"), 120));
        screen = look(child);
        ASSERT_TRUE(screen && findByType(*screen, "CMusicSelectScene"));
        // The first opening has scrolled the list to its end.
        ASSERT_TRUE(tapOn(child, lowestCell(*screen, 20), 5));
        ASSERT_TRUE(shot(child, "songs.png"));
        ASSERT_TRUE(child.writeLine("key back") && child.writeLine("wait 2"));
        screen = look(child);
        ASSERT_TRUE(screen);
        EXPECT_FALSE(findByType(*screen, "CMusicSelectScene"));
        quit(child);
    }
    const StoreFile store(dataDir());
    for (const char* picture : {"menu.png", "settings.png", "colours.png", "songs.png"}) {
        EXPECT_TRUE(std::filesystem::file_size(dir.path() + picture) > 0) << picture;
    }
    EXPECT_EQ(store.number("EnablePlay"), 0);
    EXPECT_EQ(store.number("selColorIndex"), 2003);
    EXPECT_EQ(store.number("m_IsChangeBlockColor"), 1);
    EXPECT_EQ(store.number("laseSelIndex"), 19);
    EXPECT_EQ(store.number("RandomPlay"), 0);
    EXPECT_EQ(store.number("musicSuiji"), 1);

    // The next launch keeps sound off, and back on the bare menu ends the program cleanly.
    ChildProcess child = drive();
    std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
    ASSERT_TRUE(menu) << stderrText();
    ASSERT_TRUE(child.writeLine("key back"));
    EXPECT_EQ(child.wait(), 0) << stderrText();
    EXPECT_EQ(store.number("EnablePlay"), 0);
}

// The start button bobs above the bottom row of buttons, which rises with a taller window: at
// its lowest it stays clear of them at every window shape.
TEST_F(MenuTest, TheStartButtonKeepsClearOfTheBottomRowOnEveryWindowShape) {
    for (const char* window : {"480x800", "384x680", "1080x2340"}) {
        SCOPED_TRACE(window);
        ChildProcess child = drive({"--window", window});
        std::optional<JsonValue> screen = waitForScene(child, "CMainMenu");
        ASSERT_TRUE(screen) << stderrText();
        const JsonValue* settings = byImage(*screen, "sy_bt_4.png");
        ASSERT_TRUE(settings);
        const double rowTop = (*settings)["box"][1].asNumber() + (*settings)["box"][3].asNumber();
        double lowest = 1e9;
        // One whole bob, down and up again, is 1.2 s.
        for (int frame = 0; frame < 80; ++frame) {
            screen = look(child);
            ASSERT_TRUE(screen);
            for (const char* start : {"beginBtn1.png", "beginBtn2.png", "beginBtn3.png"}) {
                if (const JsonValue* button = BoardLook::withImage(*screen, start))
                    lowest = std::min(lowest, (*button)["box"][1].asNumber());
            }
            ASSERT_TRUE(child.writeLine("wait 1"));
        }
        // The pictures' round shapes leave a few points of margin inside their boxes.
        EXPECT_GE(lowest, rowTop - 4) << "the start button's lowest point against the row's top";
        quit(child);
    }
}

}  // namespace
