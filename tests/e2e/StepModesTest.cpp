// Plays the number tiles, relay, colourful countdown and sideways modes through the real program
// like a player: look at the screen, tap the target tiles for a few dozen rows (taking a number
// only while it shows a gain), tap a plain tile to lose, then look at the result screen, the
// play counter and the stored record.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TilefallProgram.h"

namespace {

struct StepCase {
    const char* start;  // the --start argument
    const char* scene;  // the mode's scene type
    int mode;
    const char* recordKey;
    // Target tiles show a picture whose name starts with this.
    const char* targetImage;
    // The board scrolls down; otherwise the columns march left.
    bool vertical;
};

const StepCase kCases[] = {
    {"20", "CBiShaMode", 20, "bisha", "main_black.png", true},
    {"26", "RelayMode", 26, "relayMode", "main_black.png", true},
    {"30:1", "ShengDan", 30, "CaiSezidong", "main_caise", true},
    {"10", "CCeRuGameMode", 10, "ceru", "main_black.png", false},
};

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

bool hasVisibleImage(const JsonValue& node, const std::string& image) {
    if (!node["visible"].asBool()) return false;
    if (node["image"].asString() == image) return true;
    for (const JsonValue& child : node["children"].items()) {
        if (hasVisibleImage(child, image)) return true;
    }
    return false;
}

bool hasLabelText(const JsonValue& node, const std::string& text) {
    std::vector<const JsonValue*> labels;
    collect(node, "Label", labels);
    for (const JsonValue* label : labels) {
        if ((*label)["text"].asString() == text && (*label)["visible"].asBool()) return true;
    }
    return false;
}

// The number a target tile carries, as its text shows it ("." plus, "/" minus, then the
// magnitude on the next line); 0 for a plain target.
int numberOn(const JsonValue& tile) {
    for (const JsonValue& child : tile["children"].items()) {
        const std::string text = child["text"].asString();
        if (child["type"].asString() != "Label" || text.size() < 2) continue;
        const int magnitude = std::atoi(text.substr(text.find_first_of("0123456789")).c_str());
        return text[0] == '.' ? magnitude : -magnitude;
    }
    return 0;
}

class StepModes : public TilefallProgram, public ::testing::WithParamInterface<StepCase> {
  protected:
    struct Tap {
        int x = 0;
        int y = 0;
        int value = 1;
    };

    // The tile a player taps next. On the board: a number showing a gain wherever it is, else
    // the lowest plain target (a number showing a loss is left to flip). In the sideways game:
    // the leftmost target still on screen. With `wrong`, a plain tile beside that target.
    static std::optional<Tap> nextTap(const JsonValue& screen, const StepCase& mode, bool wrong) {
        std::vector<const JsonValue*> tiles;
        collect(screen, "zokUISpriteEx", tiles);
        const JsonValue* next = nullptr;
        int nextValue = 1;
        for (const JsonValue* tile : tiles) {
            if ((*tile)["image"].asString().rfind(mode.targetImage, 0) != 0) continue;
            if ((*tile)["opacity"].asNumber() != 255) continue;
            const double x = centreX(*tile), y = centreY(*tile);
            if (mode.vertical) {
                if (y < 20 || y > 780) continue;
                const int value = numberOn(*tile);
                if (value < 0 && !wrong) continue;
                const bool better = !next || (value > 0 && nextValue <= 1) ||
                                    ((value > 0) == (nextValue > 1) && y < centreY(*next));
                if (better) {
                    next = tile;
                    nextValue = value == 0 ? 1 : value;
                }
            } else {
                if (x < 30 || x > 450) continue;
                if (!next || x < centreX(*next)) next = tile;
            }
        }
        if (!next) return std::nullopt;
        Tap tap{int(centreX(*next)), int(centreY(*next)), nextValue};
        if (wrong) {
            if (mode.vertical) {
                // Two columns off: a neighbouring column still counts as a hit on the row due.
                tap.x = tap.x < 240 ? tap.x + 240 : tap.x - 240;
            } else {
                tap.y = tap.y < 400 ? tap.y + 200 : tap.y - 200;
            }
        }
        return tap;
    }

    struct Outcome {
        std::optional<JsonValue> midGame;
        std::optional<JsonValue> result;
        int played = 0;
        int score = 0;
        // The mode table has no scene for this start yet.
        bool notStarted = false;
    };

    Outcome play(const StepCase& mode, int rows) {
        Outcome outcome;
        ChildProcess child(headless({"--start", mode.start, "--script", "-"}), {}, stderrFile());
        EXPECT_TRUE(child.started());
        std::optional<JsonValue> screen = waitForScene(child, mode.scene);
        if (!screen) {
            outcome.notStarted = stderrText().find("could not be made") != std::string::npos;
            EXPECT_TRUE(outcome.notStarted) << stderrText();
            child.writeLine("quit");
            child.wait();
            return outcome;
        }

        for (int frame = 0; frame < 6000 && outcome.played <= rows; ++frame) {
            screen = look(child);
            if (!screen || (*screen)["type"].asString() != mode.scene) break;
            const bool lose = outcome.played == rows;
            if (std::optional<Tap> tap = nextTap(*screen, mode, lose)) {
                child.writeLine("tap " + std::to_string(tap->x) + " " + std::to_string(tap->y));
                ++outcome.played;
                if (!lose) outcome.score += tap->value;
                if (outcome.played == rows / 2) {
                    outcome.midGame = look(child);
                    if (const char* dir = std::getenv("TILEFALL_SHOT_DIR")) {
                        child.writeLine(std::string("shot ") + dir + "/step-" + mode.scene +
                                        ".png");
                    }
                }
            }
            child.writeLine("wait 2");
        }
        outcome.result = waitForScene(child, "CGameFinishedScene", 400);
        if (outcome.result) {
            child.writeLine("wait 60");
            outcome.result = look(child);
        }
        child.writeLine("quit");
        EXPECT_EQ(child.wait(), 0) << stderrText();
        return outcome;
    }
};

TEST_P(StepModes, ATappedGameEndsOnTheWrongTileWithItsScoreAsTheRecord) {
    const StepCase& mode = GetParam();
    constexpr int kRows = 30;
    Outcome game = play(mode, kRows);
    if (game.notStarted) GTEST_SKIP() << "the mode table does not start " << mode.scene << " yet";
    ASSERT_TRUE(game.result) << mode.scene << " never reached the result screen\n" << stderrText();
    EXPECT_EQ(game.played, kRows + 1) << "every row was tapped, then the wrong tile";
    ASSERT_TRUE(game.midGame);
    EXPECT_TRUE(findByType(*game.midGame, mode.scene));

    char title[32];
    std::snprintf(title, sizeof title, "bk_t_%02d.png", mode.mode + 78);
    EXPECT_TRUE(hasVisibleImage(*game.result, title)) << title;
    EXPECT_TRUE(hasLabelText(*game.result, std::to_string(game.score))) << game.score;
    EXPECT_EQ(storedNumber(dataDir(), std::string(mode.recordKey) + "_new_record"), game.score);
    char counter[32];
    std::snprintf(counter, sizeof counter, "playMode_%02d", mode.mode);
    EXPECT_EQ(storedNumber(dataDir(), counter), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, StepModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
