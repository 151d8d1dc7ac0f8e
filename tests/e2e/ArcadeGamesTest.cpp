// Plays the stand-alone arcade and climbing games through the real program like a player: look
// at the screen, act on what it shows (swipes, taps on the cells proven safe, taps on the
// columns or the sides of the line) until the game is lost or won, then look at the result
// screen, the play counter and the stored record.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

// What a player leaves of one game.
struct Played {
    // The score the game showed last (for a won minesweeper game, its seconds).
    int score = 0;
    // The game ended with a record to keep; a lost minesweeper game keeps none.
    bool keepsRecord = true;
    int moves = 0;
};

class ArcadeGames;
using Player = Played (*)(ChildProcess& child, const std::string& scene);

struct ArcadeCase {
    const char* start;  // the --start argument
    const char* scene;  // the game's scene type
    int mode;
    const char* recordKey;
    Player play;
};

// The number shown by the character-map label on the plate with picture `plate`.
int numberOn(const JsonValue& screen, const std::string& plate) {
    const JsonValue* holder = BoardLook::withImage(screen, plate, BoardLook::Shown::Anyway);
    if (!holder) return 0;
    for (const JsonValue& child : (*holder)["children"].items())
        if (child["type"].asString() == "zokUILabel")
            return std::atoi(child["text"].asString().c_str());
    return 0;
}

class ArcadeGames : public TilefallProgram, public ::testing::WithParamInterface<ArcadeCase> {
  public:
    // Swipes round the four ways until no swipe is left and the board gives way to the result.
    static Played swipeUntilStuck(ChildProcess& child, const std::string& scene) {
        static const char* const kSwipes[] = {"240 250", "100 400", "240 550", "380 400"};
        Played game;
        playWhile(child, scene, 4000, [&](const JsonValue& screen) {
            game.score = numberOn(screen, "numberbg.png");
            child.writeLine("down 240 400");
            child.writeLine(std::string("move ") + kSwipes[game.moves % 4]);
            child.writeLine(std::string("up ") + kSwipes[game.moves % 4]);
            child.writeLine("wait 12");
            ++game.moves;
            return true;
        });
        return game;
    }
};

const ArcadeCase kCases[] = {
    {"34:0", "Two", 34, "two_tkchuji", &ArcadeGames::swipeUntilStuck},
    {"34:1", "Two", 34, "two_tkgaoji", &ArcadeGames::swipeUntilStuck},
};

TEST_P(ArcadeGames, APlayedGameEndsOnTheResultScreenWithItsRecord) {
    const ArcadeCase& mode = GetParam();
    ChildProcess child = drive({"--start", mode.start});
    ASSERT_TRUE(startedOn(child, mode.scene));
    keepShot(child, std::string("arcade-") + mode.start + "-start.png");
    const Played game = mode.play(child, mode.scene);
    const std::optional<JsonValue> result = settledResult(child, 600);
    keepShot(child, std::string("arcade-") + mode.start + "-result.png");
    quit(child);
    ASSERT_TRUE(result) << mode.scene << " never reached the result screen\n" << stderrText();
    EXPECT_GT(game.moves, 3);
    EXPECT_GT(game.score, 0);

    const std::string title = modeTitle(mode.mode);
    EXPECT_TRUE(BoardLook::withImage(*result, title, BoardLook::Shown::WithParents)) << title;
    const StoreFile store(dataDir());
    EXPECT_EQ(store.number(playCounter(mode.mode)), 1);
    const std::optional<double> record = store.number(std::string(mode.recordKey) + "_new_record");
    if (game.keepsRecord) {
        EXPECT_EQ(record, game.score);
        EXPECT_TRUE(BoardLook::withText(*result, std::to_string(game.score))) << game.score;
    } else {
        EXPECT_FALSE(record);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, ArcadeGames, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArcadeCase>& info) {
                             std::string name = info.param.start;
                             for (char& c : name)
                                 if (c == ':') c = '_';
                             return std::string(info.param.scene) + "_" + name;
                         });

}  // namespace
