// Plays every themed tile mode through the real program like a player: look at the board, tap
// the target tiles for a few dozen rows, tap a plain tile to lose, then look at the result
// screen, the play counter and the stored record. A second, longer game raises the record.
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TilefallProgram.h"

namespace {

struct ThemedCase {
    const char* start;  // the --start argument
    const char* scene;  // the mode's scene type
    int mode;
    const char* recordKey;
    // Target tiles show a picture whose name starts with this.
    const char* targetImage;
};

const ThemedCase kCases[] = {
    {"1", "CCaiBianFu", 1, "caibianfu", "main_black.png"},
    {"6", "CRotationView", 6, "zhuanti", "main_black.png"},
    {"7:0", "CZhuaXiaoJi", 7, "zhuaxiaoji_kuaishan", "main_black.png"},
    {"7:1", "CZhuaXiaoJi", 7, "zhuaxiaoji_shuangshan", "main_black.png"},
    {"9", "CGuoShanChe", 9, "guoshanche", "main_black.png"},
    {"13", "CHuangSha", 13, "shachenbao", "main_black.png"},
    {"14", "CMaoZhua", 14, "maomi", "zhizhuwang.png"},
    {"30:0", "CCaiSe", 30, "CaiSe", "main_caise"},
    {"31", "CFengYe", 31, "FengYe", "main_orange.png"},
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

// The rotation of the board's row container, in degrees; the rows' parent carries it.
double boardRotation(const JsonValue& node) {
    for (const JsonValue& child : node["children"].items()) {
        if (child["type"].asString() == "CColorRow") return node["rotation"].asNumber();
        const double inner = boardRotation(child);
        if (inner != 0) return inner;
    }
    return 0;
}

class ThemedModes : public TilefallProgram, public ::testing::WithParamInterface<ThemedCase> {
  protected:
    // The tile a player taps next: the first untouched target on screen in the board's own
    // direction (upside down, that is the highest one). With `wrong`, a plain tile of that row
    // two columns away.
    static std::optional<std::pair<int, int>> nextTap(const JsonValue& screen,
                                                      const std::string& targetImage, bool wrong) {
        std::vector<const JsonValue*> tiles;
        collect(screen, "zokUISpriteEx", tiles);
        const double rotation = std::fmod(std::fabs(boardRotation(screen)), 360.0);
        const bool upsideDown = std::fabs(rotation - 180.0) < 1.0;
        const double direction = upsideDown ? -1.0 : 1.0;
        const JsonValue* next = nullptr;
        for (const JsonValue* tile : tiles) {
            if ((*tile)["image"].asString().rfind(targetImage, 0) != 0) continue;
            if ((*tile)["opacity"].asNumber() != 255) continue;
            // Like a player who waits for each row to come down to the lower half (the
            // jumping targets of the upper rows would otherwise be chased).
            const double y = centreY(*tile);
            if (y < 20 || direction * (y - 400) > 60) continue;
            if (!next || direction * y < direction * centreY(*next)) next = tile;
        }
        if (!next) return std::nullopt;
        const double x = centreX(*next);
        // A tile one column beside the target still counts, two columns away it does not.
        const double tapX = wrong ? (x < 240 ? x + 240 : x - 240) : x;
        return std::make_pair(int(tapX), int(centreY(*next)));
    }

    struct Outcome {
        std::optional<JsonValue> midGame;
        std::optional<JsonValue> result;
        int played = 0;
    };

    // Taps `rows` targets, then a plain tile; the result screen's last look.
    Outcome play(const ThemedCase& mode, int rows) {
        Outcome outcome;
        ChildProcess child(headless({"--start", mode.start, "--script", "-"}), {}, stderrFile());
        EXPECT_TRUE(child.started());
        std::optional<JsonValue> screen = waitForScene(child, mode.scene);
        EXPECT_TRUE(screen) << stderrText();
        if (!screen) return outcome;

        for (int frame = 0; frame < 6000 && outcome.played <= rows; ++frame) {
            screen = look(child);
            if (!screen || (*screen)["type"].asString() != mode.scene) break;
            // A board half-way through its turn waits for the next look.
            const double rotation = std::fmod(std::fabs(boardRotation(*screen)), 180.0);
            const bool turning = rotation > 0.5 && rotation < 179.5;
            const bool lose = outcome.played == rows;
            std::optional<std::pair<int, int>> at;
            if (!turning) at = nextTap(*screen, mode.targetImage, lose);
            if (at) {
                child.writeLine("tap " + std::to_string(at->first) + " " +
                                std::to_string(at->second));
                ++outcome.played;
                if (outcome.played == rows / 2) {
                    outcome.midGame = look(child);
                    if (const char* dir = std::getenv("TILEFALL_SHOT_DIR")) {
                        child.writeLine(std::string("shot ") + dir + "/themed-" + mode.scene + "-" +
                                        std::to_string(mode.mode) + ".png");
                    }
                }
            }
            child.writeLine("wait 2");
        }
        outcome.result = waitForScene(child, "CGameFinishedScene", 400);
        if (outcome.result) {
            // Let the result screen's opening finish before the last look.
            child.writeLine("wait 60");
            outcome.result = look(child);
        }
        child.writeLine("quit");
        EXPECT_EQ(child.wait(), 0) << stderrText();
        return outcome;
    }
};

TEST_P(ThemedModes, PlayedRowsAreTheRecordAndALongerGameRaisesIt) {
    const ThemedCase& mode = GetParam();
    constexpr int kRows = 24;
    Outcome first = play(mode, kRows);
    ASSERT_TRUE(first.result) << mode.scene << " never reached the result screen\n" << stderrText();
    EXPECT_EQ(first.played, kRows + 1) << "every row was tapped, then the wrong tile";
    ASSERT_TRUE(first.midGame);
    EXPECT_TRUE(findByType(*first.midGame, mode.scene));

    char title[32];
    std::snprintf(title, sizeof title, "bk_t_%02d.png", mode.mode + 78);
    EXPECT_TRUE(hasVisibleImage(*first.result, title)) << title;
    EXPECT_TRUE(hasLabelText(*first.result, std::to_string(kRows))) << "the score is shown";
    const std::string recordKey = std::string(mode.recordKey) + "_new_record";
    EXPECT_EQ(storedNumber(dataDir(), recordKey), kRows);
    char counter[32];
    std::snprintf(counter, sizeof counter, "playMode_%02d", mode.mode);
    EXPECT_EQ(storedNumber(dataDir(), counter), 1);

    Outcome second = play(mode, kRows + 6);
    ASSERT_TRUE(second.result) << stderrText();
    EXPECT_EQ(storedNumber(dataDir(), recordKey), kRows + 6) << "the longer game is the record";
    EXPECT_EQ(storedNumber(dataDir(), counter), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ThemedModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ThemedCase>& info) {
                             return std::string(info.param.scene) + "_" +
                                    std::to_string(info.index);
                         });

}  // namespace
