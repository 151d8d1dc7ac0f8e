// Plays the stand-alone arcade and climbing games through the real program like a player: look
// at the screen, act on what it shows (swipes, taps on the cells proven safe, taps on the
// columns or the sides of the line) until the game is lost or won, then look at the result
// screen, the play counter and the stored record.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

// What a player leaves of one game.
struct Played {
    int moves = 0;
    // The game can be lost: it then shows the failed sign and keeps no record. Otherwise its
    // record lies between these values.
    bool canLose = false;
    double recordLow = 0.0;
    double recordHigh = 0.0;
    // The score as the result screen shows it.
    std::string resultText;

    static Played counted(int moves, int score) {
        return Played{moves, false, double(score), double(score), std::to_string(score)};
    }
};

// The minesweeper board as a player reads it: which cells are covered, flagged or open with
// which number, and the clock.
struct MineLook {
    static constexpr int kRows = 11;
    static constexpr int kCols = 8;
    static constexpr int kMines = 16;
    enum Cell { kCovered = -2, kFlagged = -1 };  // else the number shown, 0 for none

    struct Move {
        int row;
        int col;
        bool flag;
    };

    explicit MineLook(const JsonValue& screen) {
        std::vector<BoardLook::Position> places;
        for (const JsonValue* sprite : BoardLook::all(screen, "Sprite"))
            if ((*sprite)["image"].asString() == "CleanMine/sl_cc_2.png")
                places.push_back(BoardLook::position(*sprite));
        for (const BoardLook::Position& p : places) {
            addOnce(xs, p.x);
            addOnce(ys, p.y);
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.rbegin(), ys.rend());
        if (!valid()) return;
        for (auto& row : cells) row.fill(0);
        mark(screen, "CleanMine/sl_cc_1.png", kCovered);
        mark(screen, "CleanMine/sl_cc_4.png", kFlagged);
        exploded =
            BoardLook::withImage(screen, "CleanMine/sl_cc_5.png", BoardLook::Shown::WithParents);
        for (const JsonValue* label : BoardLook::all(screen, "zokUILabel")) {
            const std::string text = (*label)["text"].asString();
            // A label stands at its cell's centre on the board (its box starts there).
            const BoardLook::Position p{(*label)["x"].asNumber(), (*label)["y"].asNumber()};
            if (text.find('/') != std::string::npos) {
                seconds =
                    std::atoi(text.c_str()) * 60 + std::atoi(text.c_str() + text.find('/') + 1);
            } else if (std::optional<std::pair<int, int>> at = cellAt(p); at && text.size() == 1) {
                if (cells[at->first][at->second] == 0)
                    cells[at->first][at->second] = std::atoi(text.c_str());
            }
        }
    }

    bool valid() const { return xs.size() == kCols && ys.size() == kRows; }
    BoardLook::Point centre(int row, int col) const {
        return {static_cast<int>(xs[col]), static_cast<int>(ys[row])};
    }

    std::optional<Move> nextMove() const {
        int covered = 0;
        int flags = 0;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                covered += cells[r][c] == kCovered;
                flags += cells[r][c] == kFlagged;
            }
        }
        // The first touch: the middle of the board.
        if (covered + flags == kRows * kCols) return Move{5, 4, false};
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                const int n = cells[r][c];
                if (n <= 0) continue;
                std::vector<std::pair<int, int>> hidden;
                int flagged = 0;
                around(r, c, [&](int nr, int nc) {
                    if (cells[nr][nc] == kCovered) hidden.push_back({nr, nc});
                    if (cells[nr][nc] == kFlagged) ++flagged;
                });
                if (hidden.empty()) continue;
                if (flagged == n) return Move{hidden[0].first, hidden[0].second, false};
                if (flagged + static_cast<int>(hidden.size()) == n)
                    return Move{hidden[0].first, hidden[0].second, true};
            }
        }
        // Every cell still covered is a mine once as many are left as flags are.
        const bool onlyMines = covered == kMines - flags;
        // A guess away from the numbers risks the least.
        std::optional<Move> guess;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kCols; ++c) {
                if (cells[r][c] != kCovered) continue;
                bool nearNumber = false;
                around(r, c, [&](int nr, int nc) { nearNumber |= cells[nr][nc] > 0; });
                if (!nearNumber) return Move{r, c, onlyMines};
                if (!guess) guess = Move{r, c, onlyMines};
            }
        }
        return guess;
    }

    std::array<std::array<int, kCols>, kRows> cells{};
    std::vector<double> xs;
    std::vector<double> ys;
    int seconds = 0;
    // A mine went off: the game is lost.
    bool exploded = false;

  private:
    static void addOnce(std::vector<double>& values, double v) {
        for (double seen : values)
            if (std::abs(seen - v) < 3.0) return;
        values.push_back(v);
    }
    std::optional<std::pair<int, int>> cellAt(const BoardLook::Position& p) const {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (std::abs(xs[c] - p.x) < 3.0 && std::abs(ys[r] - p.y) < 3.0)
                    return std::pair{r, c};
        return std::nullopt;
    }
    void mark(const JsonValue& screen, const std::string& image, int value) {
        for (const JsonValue* sprite : BoardLook::all(screen, "Sprite"))
            if ((*sprite)["image"].asString() == image)
                if (auto at = cellAt(BoardLook::position(*sprite)))
                    cells[at->first][at->second] = value;
    }
    template <class Visit>
    static void around(int row, int col, Visit visit) {
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = col - 1; c <= col + 1; ++c)
                if ((r != row || c != col) && r >= 0 && r < kRows && c >= 0 && c < kCols)
                    visit(r, c);
    }
};

class ArcadeGames;
using Player = Played (*)(ChildProcess& child, const std::string& scene);

struct ArcadeCase {
    const char* start;  // the --start argument
    const char* scene;  // the game's scene type
    int mode;
    const char* recordKey;
    Player play;
    // The seed of the game, where it decides what the case shows (a won or a lost game).
    const char* seed = "1";
    // The game is won with this seed: a lost one fails the case.
    bool won = false;
    // A key of the game's own that keeps the same best.
    const char* ownBestKey = nullptr;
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

// The number shown by a character-map label standing at (x, y).
int numberAt(const JsonValue& screen, double x, double y) {
    for (const JsonValue* label : BoardLook::all(screen, "zokUILabel")) {
        if (std::abs((*label)["x"].asNumber() - x) < 2.0 &&
            std::abs((*label)["y"].asNumber() - y) < 2.0)
            return std::atoi((*label)["text"].asString().c_str());
    }
    return 0;
}

class ArcadeGames : public TilefallProgram, public ::testing::WithParamInterface<ArcadeCase> {
  public:
    // Swipes round the four ways until no swipe is left and the board gives way to the result.
    static Played swipeUntilStuck(ChildProcess& child, const std::string& scene) {
        static const char* const kSwipes[] = {"240 250", "100 400", "240 550", "380 400"};
        int moves = 0;
        int score = 0;
        playWhile(child, scene, 4000, [&](const JsonValue& screen) {
            score = numberOn(screen, "numberbg.png");
            child.writeLine("down 240 400");
            child.writeLine(std::string("move ") + kSwipes[moves % 4]);
            child.writeLine(std::string("up ") + kSwipes[moves % 4]);
            child.writeLine("wait 12");
            ++moves;
            return true;
        });
        return Played::counted(moves, score);
    }

    // Opens the cells the shown numbers prove safe and flags (by a long press) the ones they
    // prove mined; guesses only when the numbers prove nothing.
    static Played sweepSafely(ChildProcess& child, const std::string& scene) {
        Played game;
        game.canLose = true;
        int seconds = 0;
        playWhile(child, scene, 3000, [&](const JsonValue& screen) {
            const MineLook board(screen);
            if (!board.valid() || board.exploded) return false;
            seconds = board.seconds;
            const std::optional<MineLook::Move> move = board.nextMove();
            if (!move) return false;
            const BoardLook::Point at = board.centre(move->row, move->col);
            const std::string where = std::to_string(at.x) + " " + std::to_string(at.y);
            if (move->flag) {
                child.writeLine("down " + where);
                child.writeLine("wait 55");
                child.writeLine("up " + where);
            } else {
                child.writeLine("tap " + where);
            }
            child.writeLine("wait 2");
            ++game.moves;
            return true;
        });
        // A won game keeps its time: the seconds the clock showed last, and a little more.
        game.recordLow = seconds;
        game.recordHigh = seconds + 1;
        char shown[16];
        std::snprintf(shown, sizeof shown, "%02d:%02d", seconds / 60, seconds % 60);
        game.resultText = shown;
        return game;
    }

    // Shoots the gap of the wall's bottom row a dozen times, then lets the wall reach the gun.
    static Played shootTheGaps(ChildProcess& child, const std::string& scene) {
        static const int kColumns[] = {60, 180, 300, 420};
        int moves = 0;
        int score = 0;
        playWhile(child, scene, 3000, [&](const JsonValue& screen) {
            score = numberAt(screen, 240.0, 720.0);
            if (moves >= 12) return child.writeLine("wait 10");
            double bottom = 1e9;
            std::vector<double> bottomRow;
            for (const JsonValue* block : BoardLook::all(screen, "Sprite")) {
                if ((*block)["image"].asString() != "Shooting/sh_1.png") continue;
                const BoardLook::Position p = BoardLook::position(*block);
                if (p.y < bottom - 5.0) {
                    bottom = p.y;
                    bottomRow.clear();
                }
                if (std::abs(p.y - bottom) <= 5.0) bottomRow.push_back(p.x);
            }
            for (int x : kColumns) {
                const bool filled = std::any_of(bottomRow.begin(), bottomRow.end(),
                                                [&](double bx) { return std::abs(bx - x) < 20.0; });
                if (filled) continue;
                child.writeLine("tap " + std::to_string(x) + " 40");
                ++moves;
                break;
            }
            return child.writeLine("wait 10");
        });
        return Played::counted(moves, score);
    }

    // Drops each sliding platform as it passes over the one below, eight times, then one far
    // off so that it tips over.
    static Played stackThenMiss(ChildProcess& child, const std::string& scene) {
        constexpr int kDrops = 8;
        int moves = 0;
        int score = 0;
        playWhile(child, scene, 6000, [&](const JsonValue& screen) {
            score = numberOn(screen, "numberbg.png");
            std::vector<const JsonValue*> still;
            for (const JsonValue* p : BoardLook::all(screen, "PlatformSp"))
                if ((*p)["rotation"].asNumber() == 0.0) still.push_back(p);
            std::sort(still.begin(), still.end(), [](const JsonValue* a, const JsonValue* b) {
                return BoardLook::position(*a).y > BoardLook::position(*b).y;
            });
            if (still.empty() || moves > kDrops) return child.writeLine("wait 1");
            const double x = BoardLook::position(*still[0]).x;
            const double target = still.size() > 1 ? BoardLook::position(*still[1]).x : 240.0;
            const bool drop = moves < kDrops
                                  ? std::abs(x - target) < 3.0
                                  : std::abs(x - target) > (*still[0])["width"].asNumber();
            if (drop) {
                child.writeLine("tap 240 400");
                ++moves;
            }
            return child.writeLine("wait 1");
        });
        return Played::counted(moves, score);
    }

    // Leaps over the small blocks and crosses away from the long bars coming at the hero, ten
    // times, then lets the next block hit it.
    static Played dodgeTenTimes(ChildProcess& child, const std::string& scene) {
        int moves = 0;
        int score = 0;
        child.writeLine("tap 100 400");  // the first tap starts the game and crosses the line
        playWhile(child, scene, 4000, [&](const JsonValue& screen) {
            score = numberAt(screen, 240.0, 765.0);
            const JsonValue* hero = findByType(screen, "Hero1");
            if (!hero || !(*hero)["visible"].asBool() || moves >= 10)
                return child.writeLine("wait 2");
            const auto& h = (*hero)["box"].items();
            const bool heroLeft = h[0].asNumber() + h[2].asNumber() / 2.0 < 240.0;
            const double top = h[1].asNumber() + h[3].asNumber();
            for (const JsonValue* block : BoardLook::all(screen, "Block")) {
                const auto& b = (*block)["box"].items();
                if (b[3].asNumber() > 400.0) continue;  // the line itself
                const bool left = b[0].asNumber() + b[2].asNumber() / 2.0 < 240.0;
                const double gap = b[1].asNumber() - top;
                if (left != heroLeft || gap < 0.0 || gap > 25.0) continue;
                const bool bar = b[2].asNumber() > 100.0;
                // A leap stays on the hero's side; a crossing goes to the other one.
                const bool tapLeft = bar ? !heroLeft : heroLeft;
                child.writeLine(tapLeft ? "tap 100 400" : "tap 380 400");
                ++moves;
                break;
            }
            return child.writeLine("wait 2");
        });
        return Played::counted(moves, score);
    }
};

const ArcadeCase kCases[] = {
    {"34:0", "Two", 34, "two_tkchuji", &ArcadeGames::swipeUntilStuck},
    {"34:1", "Two", 34, "two_tkgaoji", &ArcadeGames::swipeUntilStuck},
    {"36", "LandMineMode", 36, "LandMine_0", &ArcadeGames::sweepSafely, "27", true},
    {"37", "ShootMode", 37, "Shoot_", &ArcadeGames::shootTheGaps},
    {"25", "PyrmidMode", 25, "pyramidMode", &ArcadeGames::stackThenMiss},
    {"23", "SamsaraScene", 23, "lunui", &ArcadeGames::dodgeTenTimes, "1", false,
     "lunhui_bestLength"},
    {"36", "LandMineMode", 36, "LandMine_0", &ArcadeGames::sweepSafely, "4"},
};

TEST_P(ArcadeGames, APlayedGameEndsOnTheResultScreenWithItsRecord) {
    const ArcadeCase& mode = GetParam();
    ChildProcess child = drive({"--start", mode.start, "--seed", mode.seed});
    ASSERT_TRUE(startedOn(child, mode.scene));
    keepShot(child, std::string("arcade-") + mode.start + "-start.png");
    const Played game = mode.play(child, mode.scene);
    const std::optional<JsonValue> result = settledResult(child, 600);
    keepShot(child, std::string("arcade-") + mode.start + "-result.png");
    quit(child);
    ASSERT_TRUE(result) << mode.scene << " never reached the result screen\n" << stderrText();
    EXPECT_GT(game.moves, 3);

    const std::string title = modeTitle(mode.mode);
    EXPECT_TRUE(BoardLook::withImage(*result, title, BoardLook::Shown::WithParents)) << title;
    const StoreFile store(dataDir());
    EXPECT_EQ(store.number(playCounter(mode.mode)), 1);
    const std::optional<double> record = store.number(std::string(mode.recordKey) + "_new_record");
    if (BoardLook::withImage(*result, "bk_t_75.png", BoardLook::Shown::WithParents)) {
        EXPECT_TRUE(game.canLose && !mode.won) << mode.scene << " shows a lost game";
        EXPECT_FALSE(record);
        return;
    }
    ASSERT_TRUE(record);
    EXPECT_GE(*record, game.recordLow);
    EXPECT_LE(*record, game.recordHigh);
    EXPECT_GT(*record, 0.0);
    EXPECT_TRUE(BoardLook::withText(*result, game.resultText)) << game.resultText;
    if (mode.ownBestKey) {
        EXPECT_EQ(store.number(mode.ownBestKey), *record);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGame, ArcadeGames, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArcadeCase>& info) {
                             std::string name = info.param.start;
                             for (char& c : name)
                                 if (c == ':') c = '_';
                             return std::string(info.param.scene) + "_" + name + "_seed" +
                                    info.param.seed;
                         });

}  // namespace
