// Plays the endless run (each level and the reverse board) and the race against the clock
// through the real program like a player: look at the board, tap the black tile, stop (or let
// the time run out), then look at the result screen and the store.
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TilefallProgram.h"

namespace {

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

// The tile to tap next: of the black tiles on screen not hit yet (hit tiles turn pale), the
// one nearest to where rows come in from, the bottom edge, or the top on the reverse board.
const JsonValue* nextBlackTile(const JsonValue& screen, bool reverse) {
    std::vector<const JsonValue*> tiles;
    collect(screen, "zokUISpriteEx", tiles);
    const JsonValue* next = nullptr;
    for (const JsonValue* tile : tiles) {
        if ((*tile)["image"].asString() != "main_black.png" || (*tile)["opacity"].asNumber() != 255)
            continue;
        const double y = centreY(*tile);
        if (y < 0 || y > 800) continue;
        if (!next || (reverse ? y > centreY(*next) : y < centreY(*next))) next = tile;
    }
    return next;
}

bool hasVisibleText(const JsonValue& node, const std::string& text) {
    if (node["text"].asString() == text && node["visible"].asBool()) return true;
    for (const JsonValue& child : node["children"].items()) {
        if (hasVisibleText(child, text)) return true;
    }
    return false;
}

bool hasImage(const JsonValue& node, const std::string& image) {
    if (node["image"].asString() == image && node["visible"].asBool()) return true;
    for (const JsonValue& child : node["children"].items()) {
        if (hasImage(child, image)) return true;
    }
    return false;
}

struct ModeCase {
    const char* name;
    const char* start;
    const char* scene;
    bool reverse;
    // The clock ends this game; the others end when the player stops.
    bool timed;
    const char* title;
    const char* counter;
    const char* record;
};

const ModeCase kCases[] = {
    {"normal", "2:0", "CArcadMode", false, false, "bk_t_80.png", "playMode_02",
     "mode_arcade_normal_new_record"},
    {"faster", "2:1", "CArcadMode", false, false, "bk_t_80.png", "playMode_02",
     "mode_arcade_faster_new_record"},
    {"novice", "2:2", "CArcadMode", false, false, "bk_t_80.png", "playMode_02",
     "mode_arcade_novice_new_record"},
    {"reverse", "18", "CArcadMode", true, false, "bk_t_96.png", "playMode_18",
     "reverse_new_record"},
    {"seconds15", "4:0", "CTimeLimitMode", false, true, "bk_t_82.png", "playMode_04",
     "mode_zen_15_new_record"},
};

class ArcadeTimeLimit : public TilefallProgram, public ::testing::WithParamInterface<ModeCase> {
  protected:
    struct Outcome {
        std::optional<JsonValue> result;
        int hits = 0;
    };

    // One game of `rows` hits; then the player stops tapping and the game ends on its own,
    // by the next row leaving the screen or by the clock.
    Outcome play(int rows) {
        const ModeCase& c = GetParam();
        Outcome outcome;
        ChildProcess child(headless({"--start", c.start, "--script", "-"}), {}, stderrFile());
        EXPECT_TRUE(child.started());
        std::optional<JsonValue> screen = waitForScene(child, c.scene);
        EXPECT_TRUE(screen) << stderrText();
        if (!screen) return outcome;

        // Every row on screen is hit before it can leave; then the player waits for the next.
        for (int frame = 0; outcome.hits < rows && frame < 3000; ++frame) {
            screen = look(child);
            if (!screen || (*screen)["type"].asString() != c.scene) break;
            const JsonValue* tile = nextBlackTile(*screen, c.reverse);
            if (!tile) {
                child.writeLine("wait 1");
                continue;
            }
            child.writeLine("tap " + std::to_string(int(centreX(*tile))) + " " +
                            std::to_string(int(centreY(*tile))));
            child.writeLine("wait 4");
            ++outcome.hits;
            if (outcome.hits == rows / 2 && shotDir())
                child.writeLine(std::string("shot ") + shotDir() + "/" + c.name + "-mid.png");
        }
        // The clock has at most its 15 s to run; a running board loses its next row sooner.
        child.writeLine(c.timed ? "wait 900" : "wait 60");
        outcome.result = waitForScene(child, "CGameFinishedScene", 200);
        if (outcome.result) {
            // Let the result screen's opening finish before a last look.
            child.writeLine("wait 60");
            outcome.result = look(child);
            if (shotDir())
                child.writeLine(std::string("shot ") + shotDir() + "/" + c.name + "-result.png");
        }
        child.writeLine("quit");
        EXPECT_EQ(child.wait(), 0) << stderrText();
        return outcome;
    }
    // Set TILEFALL_SHOT_DIR to look at the games and their results.
    static const char* shotDir() { return std::getenv("TILEFALL_SHOT_DIR"); }
};

TEST_P(ArcadeTimeLimit, TheRowsHitAreTheScoreAndABetterGameRaisesTheRecord) {
    const ModeCase& c = GetParam();
    Outcome first = play(24);
    ASSERT_TRUE(first.result) << stderrText();
    EXPECT_EQ(first.hits, 24);
    EXPECT_TRUE(hasImage(*first.result, c.title)) << "the mode's title";
    EXPECT_TRUE(hasVisibleText(*first.result, "24")) << "the score";
    EXPECT_FALSE(hasImage(*first.result, "bk_t_75.png")) << "not the failed sign";
    EXPECT_EQ(storedNumber(dataDir(), c.record), 24.0);
    EXPECT_EQ(storedNumber(dataDir(), c.counter), 1.0);

    Outcome second = play(36);
    ASSERT_TRUE(second.result) << stderrText();
    EXPECT_TRUE(hasVisibleText(*second.result, "36"));
    EXPECT_EQ(storedNumber(dataDir(), c.record), 36.0) << "the better game is the record";
    EXPECT_EQ(storedNumber(dataDir(), c.counter), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ArcadeTimeLimit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
