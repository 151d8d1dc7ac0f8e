// Plays the number tiles, relay, colourful countdown and sideways modes through the real program
// like a player: look at the screen, tap the target tiles for a few dozen rows (taking a number
// only while it shows a gain), tap a plain tile to lose, then look at the result screen, the
// play counter and the stored record.
#include <cstdlib>
#include <optional>
#include <string>

#include "BoardLook.h"
#include "StoreFile.h"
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
        const JsonValue* next = nullptr;
        int nextValue = 1;
        for (const JsonValue* tile : BoardLook::all(screen, "zokUISpriteEx")) {
            if ((*tile)["image"].asString().rfind(mode.targetImage, 0) != 0) continue;
            if ((*tile)["opacity"].asNumber() != 255) continue;
            const auto [x, y] = BoardLook::position(*tile);
            if (mode.vertical) {
                if (y < 20 || y > 780) continue;
                const int value = numberOn(*tile);
                if (value < 0 && !wrong) continue;
                const bool better =
                    !next || (value > 0 && nextValue <= 1) ||
                    ((value > 0) == (nextValue > 1) && y < BoardLook::position(*next).y);
                if (better) {
                    next = tile;
                    nextValue = value == 0 ? 1 : value;
                }
            } else {
                if (x < 30 || x > 450) continue;
                if (!next || x < BoardLook::position(*next).x) next = tile;
            }
        }
        if (!next) return std::nullopt;
        const BoardLook::Point at = BoardLook::centre(*next);
        Tap tap{at.x, at.y, nextValue};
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

    struct Outcome : PlayedGame {
        int score = 0;
    };

    Outcome play(const StepCase& mode, int rows) {
        Outcome outcome;
        ChildProcess child = drive({"--start", mode.start});
        EXPECT_TRUE(child.started());
        if (!waitForScene(child, mode.scene)) {
            ADD_FAILURE() << "--start " << mode.start << " never showed " << mode.scene << "\n"
                          << stderrText();
            child.writeLine("quit");
            child.wait();
            return outcome;
        }

        tapRowsThenLose(child, mode.scene, rows, std::string("step-") + mode.scene + ".png",
                        outcome,
                        [&](const JsonValue& screen, bool lose) -> std::optional<BoardLook::Point> {
                            std::optional<Tap> tap = nextTap(screen, mode, lose);
                            if (!tap) return std::nullopt;
                            if (!lose) outcome.score += tap->value;
                            return BoardLook::Point{tap->x, tap->y};
                        });
        return outcome;
    }
};

TEST_P(StepModes, ATappedGameEndsOnTheWrongTileWithItsScoreAsTheRecord) {
    const StepCase& mode = GetParam();
    constexpr int kRows = 30;
    Outcome game = play(mode, kRows);
    ASSERT_TRUE(game.result) << mode.scene << " never reached the result screen\n" << stderrText();
    EXPECT_EQ(game.played, kRows + 1) << "every row was tapped, then the wrong tile";
    ASSERT_TRUE(game.midGame);
    EXPECT_TRUE(findByType(*game.midGame, mode.scene));

    const std::string title = modeTitle(mode.mode);
    EXPECT_TRUE(BoardLook::withImage(*game.result, title, BoardLook::Shown::WithParents)) << title;
    EXPECT_TRUE(BoardLook::withText(*game.result, std::to_string(game.score), "Label"))
        << game.score;
    const StoreFile store(dataDir());
    EXPECT_EQ(store.number(std::string(mode.recordKey) + "_new_record"), game.score);
    EXPECT_EQ(store.number(playCounter(mode.mode)), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, StepModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
