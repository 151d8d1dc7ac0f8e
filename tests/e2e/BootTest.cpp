// Boots the real program the way a player starts the app, and looks at the screen and the store
// from the outside.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TilefallProgram.h"

namespace {

// An integer entry of the program's store, read with SQLite itself; nothing when the store or
// the entry is not there.
std::optional<long long> storedInteger(const std::string& dataDir, const std::string& key) {
    const std::string path = (std::filesystem::path(dataDir) / "store.sqlite").string();
    if (!std::filesystem::exists(path)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &query,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int64(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

class Boot : public TilefallProgram {
  protected:
    // One whole run: the loading scene, then the menu, then quit.
    void bootToMenu() {
        ChildProcess child(headless({"--script", "-"}), {}, stderrFile());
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
        EXPECT_EQ((*splash)["width"].asNumber(), 960);
        EXPECT_EQ((*splash)["scaleX"].asNumber(), 0.5);

        std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
        ASSERT_TRUE(menu) << "the menu follows the loads\n" << stderrText();
        EXPECT_FALSE(findByType(*menu, "Loading"));
        const JsonValue* background = findByType(*menu, "LayerColor");
        ASSERT_TRUE(background);
        EXPECT_EQ((*background)["color"][1].asNumber(), 234);

        ASSERT_TRUE(child.writeLine("quit"));
        EXPECT_EQ(child.wait(), 0) << stderrText();
    }
};

TEST_F(Boot, FreshDataFolderShowsLoadingThenMenuAndCountsRuns) {
    EXPECT_EQ(storedInteger(dataDir(), "RunTimes"), std::nullopt);
    bootToMenu();
    // The rate prompt counts from 1: the first run stores 2.
    EXPECT_EQ(storedInteger(dataDir(), "RunTimes"), 2);
    // The loading scene raises the flag; the menu takes it down once it has loaded its sheets.
    EXPECT_EQ(storedInteger(dataDir(), "jiaZai"), 0);

    // The second run starts from what the first one left.
    bootToMenu();
    EXPECT_EQ(storedInteger(dataDir(), "RunTimes"), 3);
}

TEST_F(Boot, KilledRightAfterAStoreWriteKeepsTheValue) {
    {
        ChildProcess child(headless({"--script", "-"}), {}, stderrFile());
        // An answer means the launch is over, and with it the write of the run count.
        ASSERT_TRUE(look(child)) << stderrText();
        child.killNow();
    }
    EXPECT_EQ(storedInteger(dataDir(), "RunTimes"), 2);

    std::string output;
    EXPECT_EQ(ChildProcess::run(headless({"--frames", "2"}), "", {}, stderrFile(), &output), 0)
        << stderrText();
    EXPECT_EQ(storedInteger(dataDir(), "RunTimes"), 3);
}

}  // namespace
