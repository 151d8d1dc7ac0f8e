// Plays every hazard tile mode through the real program like a player: look at the board, tap
// the black tiles for a few dozen rows (breaking the ice on a frozen one first, waiting while
// the board shakes), then lose, and look at the result screen, the play counter and the
// stored record.
#include <algorithm>
#include <optional>
#include <string>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

struct HazardCase {
    const char* start;  // the --start argument
    const char* scene;  // the mode's scene type
    int mode;
    const char* recordKey;
    // Lost by burning the candle: thirty wrong taps, then a row that gets away.
    bool candle = false;
};

const HazardCase kCases[] = {
    {"3", "CZhuGuangMode", 3, "zhuguang", true},
    {"5", "CCBaoXueMode", 5, "baoxue"},
    {"8:0", "CDiZhenMode", 8, "DiZhen_qingzhen"},
    {"8:1", "CDiZhenMode", 8, "DiZhen_qiangzhen"},
    {"8:mori", "CDiZhenMode", 8, "DiZhen_mori"},
    {"11", "CShanDianMode", 11, "shandian"},
    {"12", "CMiWu", 12, "miwu"},
};

constexpr int kRows = 30;

// What a player sees of the next row to play.
struct NextTile {
    int x = 0, y = 0;
    // Two columns away, on the same row: a wrong tile for every way of judging.
    int wrongX = 0;
    bool frozen = false;
};

// The lowest black tile on screen that has not been played (played tiles turn pale).
std::optional<NextTile> nextTile(const JsonValue& screen) {
    std::optional<NextTile> next;
    for (const JsonValue* row : BoardLook::all(screen, "CColorRow")) {
        const JsonValue* target = nullptr;
        bool frozen = false;
        for (const JsonValue& child : (*row)["children"].items()) {
            if (child["image"].asString() == "IceBlock.png") frozen = true;
            if (child["type"].asString() == "zokUISpriteEx" &&
                child["image"].asString() == "main_black.png" && child["opacity"].asNumber() == 255)
                target = &child;
        }
        if (!target) continue;
        const BoardLook::Point at = BoardLook::centre(*target);
        if (at.y < 30 || at.y > 770) continue;
        if (next && at.y >= next->y) continue;
        next = NextTile{at.x, at.y, at.x < 240 ? at.x + 240 : at.x - 240, frozen};
    }
    return next;
}

class HazardModes : public TilefallProgram, public ::testing::WithParamInterface<HazardCase> {
  protected:
    // The board is away from its place while it shakes; a player waits for it to settle.
    static bool boardShaking(const JsonValue& screen) {
        const JsonValue* board = findByType(screen, "CColorMoveView");
        return board && (*board)["y"].asNumber() != 0;
    }

    struct Outcome {
        std::optional<JsonValue> midGame;
        std::optional<JsonValue> result;
        int played = 0;
        int icesBroken = 0;
    };

    // Plays `rows` rows, then loses; the result screen's last look.
    Outcome play(const HazardCase& mode, int rows) {
        Outcome outcome;
        ChildProcess child = drive({"--start", mode.start});
        if (!startedOn(child, mode.scene)) return outcome;

        // Lost by one wrong tile; the candle takes thirty, and then a row that gets away.
        const int wrongTaps = mode.candle ? 30 : 1;
        int wrong = 0;
        playWhile(child, mode.scene, 8000, [&](const JsonValue& screen) {
            std::optional<NextTile> next;
            if (wrong < wrongTaps && !boardShaking(screen)) next = nextTile(screen);
            if (next && outcome.played < rows) {
                tapAt(child, {next->x, next->y});
                if (next->frozen) {
                    ++outcome.icesBroken;
                } else {
                    ++outcome.played;
                }
                if (outcome.played == rows / 2 && !next->frozen) {
                    outcome.midGame = look(child);
                    std::string name = std::string(mode.scene) + "-" + mode.start;
                    std::replace(name.begin(), name.end(), ':', '-');
                    keepShot(child, "hazard-" + name + ".png");
                }
            } else if (next) {
                tapAt(child, {next->wrongX, next->y});
                ++wrong;
            }
            child.writeLine("wait 2");
            return true;
        });
        outcome.result = settledResult(child, 400);
        quit(child);
        return outcome;
    }
};

TEST_P(HazardModes, PlayedRowsAreTheScoreTheRecordAndOnePlay) {
    const HazardCase& mode = GetParam();
    Outcome game = play(mode, kRows);
    ASSERT_TRUE(game.result) << mode.start << " never reached the result screen\n" << stderrText();
    EXPECT_EQ(game.played, kRows);
    ASSERT_TRUE(game.midGame);
    EXPECT_TRUE(findByType(*game.midGame, mode.scene));
    if (mode.mode == 5) {
        EXPECT_GT(game.icesBroken, 0) << "some tiles froze on the way";
    }

    const std::string title = modeTitle(mode.mode);
    EXPECT_TRUE(BoardLook::withImage(*game.result, title)) << title;
    EXPECT_TRUE(BoardLook::withText(*game.result, std::to_string(kRows), "Label"))
        << "the score is shown";
    const StoreFile store(dataDir());
    EXPECT_EQ(store.number(std::string(mode.recordKey) + "_new_record"), kRows);
    EXPECT_EQ(store.number(playCounter(mode.mode)), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, HazardModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HazardCase>& info) {
                             return std::string(info.param.scene) + "_" +
                                    std::to_string(info.index);
                         });

}  // namespace
