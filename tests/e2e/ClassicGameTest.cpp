// Plays the classic race through the real program like a player: look at the board, tap the
// black tile once it is on screen, and look at the result screen and the store afterwards.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TilefallProgram.h"

namespace {

const char* const kRecordKey = "classic_25_new_record";
constexpr int kRows = 25;
constexpr int kColumnWidth = 120;
// Frames a player is ready to wait for something to show: a row to scroll in, a screen to come.
constexpr int kPatience = 300;

// A number stored under `key` in the program's store; nothing when it is not there.
std::optional<double> storedNumber(const std::string& dataDir, const std::string& key) {
    const std::string path = (std::filesystem::path(dataDir) / "store.sqlite").string();
    if (!std::filesystem::exists(path)) return std::nullopt;
    sqlite3* db = nullptr;
    std::optional<double> value;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &query,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_double(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

void collect(const JsonValue& node, const std::string& type, std::vector<const JsonValue*>& out) {
    if (node["type"].asString() == type) out.push_back(&node);
    for (const JsonValue& child : node["children"].items()) collect(child, type, out);
}

double centreX(const JsonValue& node) {
    return node["box"][0].asNumber() + node["box"][2].asNumber() / 2;
}
double centreY(const JsonValue& node) {
    return node["box"][1].asNumber() + node["box"][3].asNumber() / 2;
}

// The tile to tap next: the lowest black tile on screen that has not been hit (hit tiles turn
// pale). Nothing while the next row has not scrolled in yet.
const JsonValue* nextBlackTile(const JsonValue& screen) {
    std::vector<const JsonValue*> tiles;
    collect(screen, "zokUISpriteEx", tiles);
    const JsonValue* next = nullptr;
    for (const JsonValue* tile : tiles) {
        if ((*tile)["image"].asString() != "main_black.png" || (*tile)["opacity"].asNumber() != 255)
            continue;
        if (centreY(*tile) < 0 || centreY(*tile) > 800) continue;
        if (!next || centreY(*tile) < centreY(*next)) next = tile;
    }
    return next;
}

// A visible node showing `image`, or nothing.
const JsonValue* visibleImage(const JsonValue& node, const std::string& image) {
    if (!node["visible"].asBool()) return nullptr;
    if (node["image"].asString() == image) return &node;
    for (const JsonValue& child : node["children"].items()) {
        if (const JsonValue* found = visibleImage(child, image)) return found;
    }
    return nullptr;
}

// The times a player sees: texts ending with the second mark on labels shown with all their
// parents, in drawing order.
void collectTimes(const JsonValue& node, std::vector<std::string>& out) {
    if (!node["visible"].asBool()) return;
    const std::string& text = node["text"].asString();
    if (node["type"].asString() == "Label" && !text.empty() && text.back() == '"')
        out.push_back(text);
    for (const JsonValue& child : node["children"].items()) collectTimes(child, out);
}
std::vector<std::string> timeTexts(const JsonValue& screen) {
    std::vector<std::string> times;
    collectTimes(screen, times);
    return times;
}

std::string timeShown(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f\"", seconds);
    return text;
}

class ClassicGame : public TilefallProgram {
  protected:
    struct Race {
        // The result screen once its opening zoom has ended.
        std::optional<JsonValue> result;
        int taps = 0;
    };

    // Lets frames run until `ready` holds for the running scene; that look, or nothing.
    template <class Ready>
    static std::optional<JsonValue> waitUntil(ChildProcess& child, const Ready& ready) {
        for (int frame = 0; frame < kPatience; ++frame) {
            std::optional<JsonValue> screen = look(child);
            if (!screen) return std::nullopt;
            if (ready(*screen)) return screen;
            if (!child.writeLine("wait 1")) return std::nullopt;
        }
        return std::nullopt;
    }
    static void tapAt(ChildProcess& child, double x, double y) {
        child.writeLine("tap " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    static bool tapImage(ChildProcess& child, const JsonValue& screen, const std::string& image) {
        const JsonValue* node = visibleImage(screen, image);
        EXPECT_TRUE(node) << image;
        if (!node) return false;
        tapAt(child, centreX(*node), centreY(*node));
        return true;
    }

    ChildProcess startClassic() {
        return ChildProcess(headless({"--start", "classic:25", "--script", "-"}), {}, stderrFile());
    }

    // One race over 25 rows on the classic screen: every black tile is tapped as soon as it is
    // on screen, with `pause` frames after each tap. With `missAt` set, that tap goes two
    // columns beside the black tile (one beside still counts after the first row).
    Race race(ChildProcess& child, int pause, int missAt = -1) {
        Race race;
        std::optional<JsonValue> screen = waitForScene(child, "CClassicNormal", kPatience);
        EXPECT_TRUE(screen) << stderrText();
        if (!screen) return race;
        EXPECT_TRUE(visibleImage(*screen, "isCnbegin.png")) << "a fresh game shows where to start";

        for (int tap = 0; tap < kRows; ++tap) {
            screen = waitUntil(child, [](const JsonValue& s) {
                return s["type"].asString() != "CClassicNormal" || nextBlackTile(s);
            });
            if (!screen || (*screen)["type"].asString() != "CClassicNormal") {
                ADD_FAILURE() << "the race ended before tap " << tap;
                return race;
            }
            const JsonValue* tile = nextBlackTile(*screen);
            const double y = centreY(*tile);
            double x = centreX(*tile);
            if (tap == missAt) x += x < 2 * kColumnWidth ? 2 * kColumnWidth : -2 * kColumnWidth;
            tapAt(child, x, y);
            ++race.taps;
            if (tap == missAt) {
                screen = look(child);
                EXPECT_TRUE(screen && visibleImage(*screen, "main_red.png"))
                    << "the wrong tile turns red";
                break;
            }
            if (pause > 0) child.writeLine("wait " + std::to_string(pause));
            if (tap == 12 && shotDir())
                child.writeLine(std::string("shot ") + shotDir() + "/classic-mid.png");
        }
        race.result = waitUntil(child, [](const JsonValue& s) {
            return s["type"].asString() == "CGameFinishedScene" &&
                   s["children"][0]["scaleX"].asNumber() == 1;
        });
        if (race.result && shotDir())
            child.writeLine(std::string("shot ") + shotDir() + "/classic-result.png");
        return race;
    }
    void quit(ChildProcess& child) {
        child.writeLine("quit");
        EXPECT_EQ(child.wait(), 0) << stderrText();
    }
    // Set TILEFALL_SHOT_DIR to look at the game and its result.
    static const char* shotDir() { return std::getenv("TILEFALL_SHOT_DIR"); }
};

TEST_F(ClassicGame, AFinishedRaceStoresItsTimeAndOnlyAFasterOneBeatsIt) {
    std::optional<double> first;
    {
        ChildProcess child = startClassic();
        ASSERT_TRUE(child.started());
        const Race slow = race(child, 12);
        ASSERT_TRUE(slow.result) << stderrText();
        EXPECT_EQ(slow.taps, kRows);
        first = storedNumber(dataDir(), kRecordKey);
        ASSERT_TRUE(first);
        // The clock runs from the first hit to the last: 24 gaps of 14 frames of 1/60 s.
        EXPECT_NEAR(*first, (kRows - 1) * 14 / 60.0, 0.02);
        EXPECT_EQ(timeTexts(*slow.result), std::vector<std::string>{timeShown(*first)})
            << "the result shows the stored time and no older best";
        EXPECT_TRUE(visibleImage(*slow.result, "bk_t_74.png")) << "a new best is celebrated";
        quit(child);
    }

    ChildProcess child = startClassic();
    ASSERT_TRUE(child.started());
    // A player who taps faster than the board scrolls waits for each row to come in.
    const Race fast = race(child, 2);
    ASSERT_TRUE(fast.result) << stderrText();
    EXPECT_EQ(fast.taps, kRows);
    const std::optional<double> second = storedNumber(dataDir(), kRecordKey);
    ASSERT_TRUE(second);
    EXPECT_LT(*second, *first) << "the faster race is the new record";

    // Retry starts a fresh race over the same 25 rows.
    ASSERT_TRUE(tapImage(child, *fast.result, "js_bt_1.png"));
    const Race slower = race(child, 14);
    ASSERT_TRUE(slower.result) << stderrText();
    EXPECT_EQ(slower.taps, kRows);
    EXPECT_TRUE(visibleImage(*slower.result, "moshi_jd_11.png")) << "the 25-row sign";
    EXPECT_EQ(storedNumber(dataDir(), kRecordKey), second) << "a slower race keeps the record";
    const std::vector<std::string> times = timeTexts(*slower.result);
    ASSERT_EQ(times.size(), 2u) << "the new time and the best beside it";
    EXPECT_NE(times[0], timeShown(*second));
    EXPECT_EQ(times[1], timeShown(*second));
    EXPECT_FALSE(visibleImage(*slower.result, "bk_t_74.png"));

    // Back leaves the result for the screen the game was started from.
    ASSERT_TRUE(tapImage(child, *slower.result, "giveBtn_bg.png"));
    EXPECT_TRUE(waitForScene(child, "CMainMenu", kPatience));
    quit(child);
}

TEST_F(ClassicGame, AWrongTapLosesAndStoresNothing) {
    ChildProcess child = startClassic();
    ASSERT_TRUE(child.started());
    const Race lost = race(child, 8, 5);
    ASSERT_TRUE(lost.result) << stderrText();
    EXPECT_EQ(lost.taps, 6) << "the game ends at the wrong tap";
    EXPECT_TRUE(visibleImage(*lost.result, "bk_t_75.png")) << "the failed sign";
    EXPECT_TRUE(visibleImage(*lost.result, "js_bg_5.jpg")) << "the failed background";
    EXPECT_TRUE(timeTexts(*lost.result).empty());
    EXPECT_EQ(storedNumber(dataDir(), kRecordKey), std::nullopt);

    // Retry after a loss is a fresh race that can be won.
    ASSERT_TRUE(tapImage(child, *lost.result, "js_bt_1.png"));
    const Race won = race(child, 10);
    ASSERT_TRUE(won.result) << stderrText();
    EXPECT_EQ(won.taps, kRows);
    EXPECT_TRUE(storedNumber(dataDir(), kRecordKey));
    quit(child);
}

}  // namespace
