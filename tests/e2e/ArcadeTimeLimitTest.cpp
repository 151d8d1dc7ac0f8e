// Plays the endless run (each level and the reverse board) and the race against the clock
// through the real program like a player: look at the board, tap the black tile, stop (or let
// the time run out), then look at the result screen and the store.
#include <optional>
#include <string>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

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
    {"faster", "2:faster", "CArcadMode", false, false, "bk_t_80.png", "playMode_02",
     "mode_arcade_faster_new_record"},
    {"novice", "arcade:novice", "CArcadMode", false, false, "bk_t_80.png", "playMode_02",
     "mode_arcade_novice_new_record"},
    {"reverse", "18", "CArcadMode", true, false, "bk_t_96.png", "playMode_18",
     "reverse_new_record"},
    {"seconds15", "zen:15", "CTimeLimitMode", false, true, "bk_t_82.png", "playMode_04",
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
        ChildProcess child = drive({"--start", c.start});
        if (!startedOn(child, c.scene)) return outcome;

        // Every row on screen is hit before it can leave; then the player waits for the next.
        playWhile(child, c.scene, 3000, [&](const JsonValue& screen) {
            const JsonValue* tile = BoardLook::nextBlackTile(screen, c.reverse);
            if (!tile) {
                child.writeLine("wait 1");
                return true;
            }
            tapAt(child, BoardLook::centre(*tile));
            child.writeLine("wait 4");
            ++outcome.hits;
            if (outcome.hits == rows / 2) keepShot(child, std::string(c.name) + "-mid.png");
            return outcome.hits < rows;
        });
        // The clock has at most its 15 s to run; a running board loses its next row sooner.
        child.writeLine(c.timed ? "wait 900" : "wait 60");
        outcome.result = settledResult(child, 200);
        if (outcome.result) keepShot(child, std::string(c.name) + "-result.png");
        quit(child);
        return outcome;
    }
};

TEST_P(ArcadeTimeLimit, TheRowsHitAreTheScoreAndABetterGameRaisesTheRecord) {
    const ModeCase& c = GetParam();
    const StoreFile store(dataDir());
    Outcome first = play(24);
    ASSERT_TRUE(first.result) << stderrText();
    EXPECT_EQ(first.hits, 24);
    EXPECT_TRUE(BoardLook::withImage(*first.result, c.title)) << "the mode's title";
    EXPECT_TRUE(BoardLook::withText(*first.result, "24")) << "the score";
    EXPECT_FALSE(BoardLook::withImage(*first.result, "bk_t_75.png")) << "not the failed sign";
    EXPECT_EQ(store.number(c.record), 24.0);
    EXPECT_EQ(store.number(c.counter), 1.0);

    Outcome second = play(36);
    ASSERT_TRUE(second.result) << stderrText();
    EXPECT_TRUE(BoardLook::withText(*second.result, "36"));
    EXPECT_EQ(store.number(c.record), 36.0) << "the better game is the record";
    EXPECT_EQ(store.number(c.counter), 2.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ArcadeTimeLimit, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
