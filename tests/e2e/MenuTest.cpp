// A player's round of the main menu's overlays and screens, driven through the real program, with
// the choices read back from its store afterwards.
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TilefallProgram.h"

namespace {

std::optional<long long> storedInteger(const std::string& dataDir, const std::string& key) {
    const std::string path = (std::filesystem::path(dataDir) / "store.sqlite").string();
    if (!std::filesystem::exists(path)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<long long> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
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

class MenuTest : public TilefallProgram {
  protected:
    // The first node matching `match` in drawing order, or none.
    template <class Match>
    static const JsonValue* find(const JsonValue& node, const Match& match) {
        if (match(node)) return &node;
        for (const JsonValue& child : node["children"].items()) {
            if (const JsonValue* found = find(child, match)) return found;
        }
        return nullptr;
    }
    static const JsonValue* byImage(const JsonValue& screen, const std::string& image) {
        return find(screen, [&](const JsonValue& n) { return n["image"].asString() == image; });
    }
    // The lowest table cell with that tag: the bottom strip of the colour choice.
    static const JsonValue* lowestCell(const JsonValue& screen, int tag) {
        const JsonValue* best = nullptr;
        find(screen, [&](const JsonValue& n) {
            if (n["type"].asString() == "TableViewCell" && n["tag"].asNumber() == tag &&
                (!best || n["box"][1].asNumber() < (*best)["box"][1].asNumber())) {
                best = &n;
            }
            return false;
        });
        return best;
    }
    // Taps the middle of a node's box and lets `frames` frames pass.
    static bool tapOn(ChildProcess& child, const JsonValue* node, int frames) {
        if (!node) return false;
        const JsonValue& box = (*node)["box"];
        const double x = box[0].asNumber() + box[2].asNumber() / 2;
        const double y = box[1].asNumber() + box[3].asNumber() / 2;
        return child.writeLine("tap " + std::to_string(x) + " " + std::to_string(y)) &&
               child.writeLine("wait " + std::to_string(frames));
    }
    bool shot(ChildProcess& child, const std::string& name) {
        return child.writeLine("shot " + dir.path() + name);
    }
};

TEST_F(MenuTest, SoundColourAndSongChoicesAreStoredAndSoundStaysOffAfterARestart) {
    {
        ChildProcess child(headless({"--script", "-"}), {}, stderrFile());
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
        ASSERT_TRUE(child.writeLine("quit"));
        EXPECT_EQ(child.wait(), 0) << stderrText();
    }
    for (const char* picture : {"menu.png", "settings.png", "colours.png", "songs.png"}) {
        EXPECT_TRUE(std::filesystem::file_size(dir.path() + picture) > 0) << picture;
    }
    EXPECT_EQ(storedInteger(dataDir(), "EnablePlay"), 0);
    EXPECT_EQ(storedInteger(dataDir(), "selColorIndex"), 2003);
    EXPECT_EQ(storedInteger(dataDir(), "m_IsChangeBlockColor"), 1);
    EXPECT_EQ(storedInteger(dataDir(), "laseSelIndex"), 19);
    EXPECT_EQ(storedInteger(dataDir(), "RandomPlay"), 0);
    EXPECT_EQ(storedInteger(dataDir(), "musicSuiji"), 1);

    // The next launch keeps sound off, and back on the bare menu ends the program cleanly.
    ChildProcess child(headless({"--script", "-"}), {}, stderrFile());
    std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
    ASSERT_TRUE(menu) << stderrText();
    ASSERT_TRUE(child.writeLine("key back"));
    EXPECT_EQ(child.wait(), 0) << stderrText();
    EXPECT_EQ(storedInteger(dataDir(), "EnablePlay"), 0);
}

}  // namespace
