// Plays the classic race through the real program like a player: look at the board, tap the
// black tile, and look at the result screen and the store afterwards.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TilefallProgram.h"

namespace {

const char* const kRecordKey = "classic_25_new_record";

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
// pale).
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

// A label of the screen whose text ends with the second mark: the time on the result screen.
std::string timeText(const JsonValue& screen, bool visibleOnly = true) {
    std::vector<const JsonValue*> labels;
    collect(screen, "Label", labels);
    for (const JsonValue* label : labels) {
        const std::string& text = (*label)["text"].asString();
        if (!text.empty() && text.back() == '"' && (!visibleOnly || (*label)["visible"].asBool()))
            return text;
    }
    return {};
}

bool hasImage(const JsonValue& node, const std::string& image) {
    if (node["image"].asString() == image && node["visible"].asBool()) return true;
    for (const JsonValue& child : node["children"].items()) {
        if (hasImage(child, image)) return true;
    }
    return false;
}

class ClassicGame : public TilefallProgram {
  protected:
    struct Outcome {
        std::optional<JsonValue> result;
        int taps = 0;
    };

    // One race over 25 rows: every black tile is tapped, with `pause` frames after each tap.
    // With `missAt` set, that tap goes one column beside the black tile instead.
    Outcome play(int pause, int missAt = -1) {
        Outcome outcome;
        ChildProcess child(headless({"--start", "classic:25", "--script", "-"}), {}, stderrFile());
        EXPECT_TRUE(child.started());
        std::optional<JsonValue> screen = waitForScene(child, "CClassicNormal");
        EXPECT_TRUE(screen) << stderrText();
        if (!screen) return outcome;
        EXPECT_TRUE(findByType(*screen, "CClassicNormal"));

        for (int tap = 0; tap < 25; ++tap) {
            screen = look(child);
            if (!screen || (*screen)["type"].asString() != "CClassicNormal") break;
            const JsonValue* tile = nextBlackTile(*screen);
            EXPECT_TRUE(tile) << "no black tile before tap " << tap;
            if (!tile) break;
            double x = centreX(*tile);
            if (tap == missAt) x = x < 360 ? x + 120 : x - 120;
            child.writeLine("tap " + std::to_string(int(x)) + " " +
                            std::to_string(int(centreY(*tile))));
            if (pause > 0) child.writeLine("wait " + std::to_string(pause));
            ++outcome.taps;
            if (tap == missAt) break;
            if (tap == 12 && shotDir())
                child.writeLine(std::string("shot ") + shotDir() + "/classic-mid.png");
        }
        outcome.result = waitForScene(child, "CGameFinishedScene", 200);
        if (outcome.result) {
            // Let the result screen's opening finish before a last look.
            child.writeLine("wait 60");
            outcome.result = look(child);
            if (shotDir())
                child.writeLine(std::string("shot ") + shotDir() + "/classic-result.png");
        }
        child.writeLine("quit");
        EXPECT_EQ(child.wait(), 0) << stderrText();
        return outcome;
    }
    // Set TILEFALL_SHOT_DIR to look at the game and its result.
    static const char* shotDir() { return std::getenv("TILEFALL_SHOT_DIR"); }
};

TEST_F(ClassicGame, AFinishedRaceStoresItsTimeAndOnlyAFasterOneBeatsIt) {
    Outcome slow = play(12);
    ASSERT_TRUE(slow.result) << stderrText();
    EXPECT_EQ(slow.taps, 25);
    const std::optional<double> first = storedNumber(dataDir(), kRecordKey);
    ASSERT_TRUE(first);
    // 25 hits with 12 waiting frames each take about 25 * 14 frames of 1/60 s.
    EXPECT_GT(*first, 4.0);
    EXPECT_LT(*first, 7.0);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f\"", *first);
    EXPECT_EQ(timeText(*slow.result), shown) << "the result shows the stored time";

    Outcome fast = play(2);
    ASSERT_TRUE(fast.result) << stderrText();
    const std::optional<double> second = storedNumber(dataDir(), kRecordKey);
    ASSERT_TRUE(second);
    EXPECT_LT(*second, *first) << "the faster race is the new record";

    Outcome slower = play(14);
    ASSERT_TRUE(slower.result) << stderrText();
    EXPECT_EQ(storedNumber(dataDir(), kRecordKey), second) << "a slower race keeps the record";
    // The best so far is shown beside the new time.
    std::snprintf(shown, sizeof shown, "%.2f\"", *second);
    std::vector<const JsonValue*> labels;
    collect(*slower.result, "Label", labels);
    bool bestShown = false;
    for (const JsonValue* label : labels) bestShown |= (*label)["text"].asString() == shown;
    EXPECT_TRUE(bestShown) << shown;
}

TEST_F(ClassicGame, AWrongTapLosesAndStoresNothing) {
    Outcome lost = play(8, 5);
    ASSERT_TRUE(lost.result) << stderrText();
    EXPECT_EQ(lost.taps, 6) << "the game ends at the wrong tap";
    EXPECT_TRUE(hasImage(*lost.result, "bk_t_75.png")) << "the failed sign";
    EXPECT_TRUE(hasImage(*lost.result, "js_bg_5.jpg")) << "the failed background";
    EXPECT_EQ(timeText(*lost.result), "");
    EXPECT_EQ(storedNumber(dataDir(), kRecordKey), std::nullopt);
}

}  // namespace
