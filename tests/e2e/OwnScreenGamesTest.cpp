// Plays the games with screens of their own (the lane runner, the rings, the grid dodge, the
// stick bridge and the crossing jump) through the real program like a player: look at the
// screen, act on what it shows until a few points are scored, then play badly until the game is
// lost; the result screen, the play counter and the stored record must show that game, and a
// better second game raises the record.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

using Lines = std::vector<std::string>;

std::string at(const char* command, double x, double y) {
    return std::string(command) + " " + std::to_string(static_cast<int>(x)) + " " +
           std::to_string(static_cast<int>(y));
}

// A finger drawn from `from` by (dx, dy) in one move.
Lines swipe(BoardLook::Position from, double dx, double dy) {
    return {at("down", from.x, from.y), at("move", from.x + dx, from.y + dy),
            at("up", from.x + dx, from.y + dy)};
}

// The score the game shows: its only label of digits.
std::optional<int> shownScore(const JsonValue& screen) {
    for (const JsonValue* label : BoardLook::all(screen, "Label")) {
        const std::string text = (*label)["text"].asString();
        if (text.empty() || !(*label)["visible"].asBool()) continue;
        bool digits = true;
        for (const char c : text) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) return std::atoi(text.c_str());
    }
    return std::nullopt;
}

// Lane runner: swipe out of the lane of a red tile coming close; to lose, stand still.
Lines runLanes(const JsonValue& screen, bool lose) {
    const JsonValue* player = nullptr;
    std::vector<BoardLook::Position> falling;
    for (const JsonValue* block : BoardLook::all(screen, "Sprite")) {
        if ((*block)["image"].asString() != "paokuBlock.png") continue;
        const JsonValue& colour = (*block)["color"];
        const bool red = colour[0].asNumber() == 255 && colour[1].asNumber() == 0;
        if (red) {
            falling.push_back(BoardLook::position(*block));
        } else {
            player = block;
        }
    }
    if (!player) return {};
    const BoardLook::Position me = BoardLook::position(*player);
    // The first touch starts the game.
    if (BoardLook::withImage(screen, "ts_bg_1.png")) return swipe(me, 0, 0);
    const auto laneOf = [](double x) { return static_cast<int>((x - 45) / 130); };
    bool blocked[3] = {false, false, false};
    for (const BoardLook::Position& p : falling) {
        if (p.y > 60 && p.y < 560) blocked[laneOf(p.x)] = true;
    }
    const int lane = laneOf(me.x);
    if (lane < 0 || lane > 2) return {};
    if (lose || !blocked[lane]) return {};
    for (const int to : {lane - 1, lane + 1}) {
        if (to >= 0 && to <= 2 && !blocked[to]) return swipe(me, to > lane ? 40 : -40, 0);
    }
    return {};
}

// Rings: tap the odd ball (tagged 1) of the outer, largest ring; to lose, any other ball of it
// until the bar is empty.
Lines tapRings(const JsonValue& screen, bool lose) {
    const JsonValue* outer = nullptr;
    for (const JsonValue* ring : BoardLook::all(screen, "CBallTable")) {
        if (!outer || (*ring)["scaleX"].asNumber() > (*outer)["scaleX"].asNumber()) outer = ring;
    }
    if (!outer || (*outer)["scaleX"].asNumber() < 1.19) return {};
    for (const JsonValue& ball : (*outer)["children"].items()) {
        if ((ball["tag"].asNumber() == 1) != lose)
            return {at("tap", BoardLook::position(ball).x, BoardLook::position(ball).y), "wait 12"};
    }
    return {};
}

// Grid dodge: step toward the crystal through cells no black ball is near; to lose, stand
// still until one comes.
Lines dodgeGrid(const JsonValue& screen, bool lose) {
    if (BoardLook::withImage(screen, "ts_bg_1.png")) return {"tap 240 100"};
    const JsonValue* board = BoardLook::withImage(screen, "weibu.png");
    const JsonValue* crystal = BoardLook::withImage(screen, "crystal_1.png");
    const JsonValue* player = nullptr;
    std::vector<BoardLook::Position> flyers;
    for (const JsonValue* ball : BoardLook::all(screen, "Sprite")) {
        if ((*ball)["image"].asString() != "ballmin.png" || !(*ball)["visible"].asBool()) continue;
        const JsonValue& colour = (*ball)["color"];
        const bool black = colour[0].asNumber() + colour[1].asNumber() + colour[2].asNumber() == 0;
        if (black) {
            flyers.push_back(BoardLook::position(*ball));
        } else {
            player = ball;
        }
    }
    if (lose || !board || !crystal || !player) return {};
    const BoardLook::Position middle = BoardLook::position(*board);
    const double cell = (*board)["width"].asNumber() / 3;
    const auto centre = [&](int c, int r) {
        return BoardLook::Position{middle.x + cell * (c - 1), middle.y + cell * (r - 1)};
    };
    const auto cellOf = [&](BoardLook::Position p, int& c, int& r) {
        c = static_cast<int>(std::lround((p.x - middle.x) / cell)) + 1;
        r = static_cast<int>(std::lround((p.y - middle.y) / cell)) + 1;
    };
    const auto safe = [&](int c, int r) {
        if (c < 0 || c > 2 || r < 0 || r > 2) return false;
        const BoardLook::Position at = centre(c, r);
        for (const BoardLook::Position& f : flyers) {
            if (std::abs(f.y - at.y) < 40 && std::abs(f.x - at.x) < 220) return false;
            if (std::abs(f.x - at.x) < 40 && std::abs(f.y - at.y) < 260) return false;
        }
        return true;
    };
    int c = 0, r = 0, goalC = 0, goalR = 0;
    cellOf(BoardLook::position(*player), c, r);
    cellOf(BoardLook::position(*crystal), goalC, goalR);
    const BoardLook::Position me = centre(c, r);
    const auto step = [&](int dc, int dr) { return swipe(me, 30.0 * dc, 30.0 * dr); };
    if (goalC != c && safe(c + (goalC > c ? 1 : -1), r)) return step(goalC > c ? 1 : -1, 0);
    if (goalR != r && safe(c, r + (goalR > r ? 1 : -1))) return step(0, goalR > r ? 1 : -1);
    if (safe(c, r)) return {};
    for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (safe(c + dc, r + dr)) return step(dc, dr);
    }
    return {};
}

// Stick bridge: hold for as many frames as grow the stick to the middle of the next pillar
// (half of it to lose), then let the ball roll and the world slide.
Lines buildBridge(const JsonValue& screen, bool lose) {
    const JsonValue* ball = BoardLook::withImage(screen, "jingubangBall.png");
    if (!ball) return {};
    const double ballX = BoardLook::position(*ball).x;
    const JsonValue* current = nullptr;
    const JsonValue* next = nullptr;
    for (const JsonValue* layer : BoardLook::all(screen, "LayerColor")) {
        if ((*layer)["height"].asNumber() != 300) continue;
        const JsonValue& box = (*layer)["box"];
        const bool under =
            box[0].asNumber() <= ballX && ballX <= box[0].asNumber() + box[2].asNumber();
        (under ? current : next) = layer;
    }
    if (!current || !next) return {};
    const double edge = (*current)["box"][0].asNumber() + (*current)["box"][2].asNumber();
    const double gap = (*next)["box"][0].asNumber() - edge;
    const double target = lose ? gap / 2 : gap + (*next)["box"][2].asNumber() / 2;
    // 400 points a second at 60 frames a second.
    const int frames = std::max(1, static_cast<int>(std::lround(target / (400.0 / 60))));
    return {"down 240 400", "wait " + std::to_string(frames - 1), "up 240 400", "wait 70"};
}

// Crossing jump: make the big runner jump 0.3 s before the two meet, when it is highest.
class JumpPlayer {
  public:
    Lines operator()(const JsonValue& screen, bool lose) const {
        if (BoardLook::withImage(screen, "ts_bg_2.png")) return {"tap 240 600"};
        const JsonValue* big = BoardLook::withImage(screen, "yidatiao_4.png");
        const JsonValue* small = BoardLook::withImage(screen, "yidatiao_3.png");
        if (!big || !small) return {};
        const double bigX = BoardLook::position(*big).x;
        const double gap = std::abs(bigX - BoardLook::position(*small).x);
        const bool fresh = m_lastGap > 0 && !m_tapped;
        // The runners close in at twice the speed, so each frame takes 2 × speed / 60.
        if (fresh && gap < m_lastGap) m_speed = (m_lastGap - gap) * 60 / 2;
        m_tapped = false;
        const bool closing = fresh && gap < m_lastGap && gap > 57;
        m_lastGap = gap;
        if (lose || !closing || m_speed <= 0 || gap > 0.6 * m_speed) return {};
        m_tapped = true;
        m_lastGap = 0;
        return {bigX < 240 ? "tap 100 600" : "tap 380 600"};
    }

  private:
    mutable double m_lastGap = 0;
    mutable double m_speed = 0;
    mutable bool m_tapped = false;
};

struct GameCase {
    const char* start;
    const char* scene;
    int mode;
    const char* recordKey;
    // What a player does on seeing `screen`; `lose` once enough is scored.
    std::function<Lines(const JsonValue& screen, bool lose)> turn;
};

const GameCase kCases[] = {
    {"19", "CPaoKuMode", 19, "paoku", runLanes},
    {"21", "CRotationBall", 21, "xuanmu", tapRings},
    {"22", "CWeiBu", 22, "weibu", dodgeGrid},
    {"16", "CJinGuBang", 16, "gunzi", buildBridge},
    {"15", "CJumpMode", 15, "yidatiao", JumpPlayer()},
};

class OwnScreenGames : public TilefallProgram, public ::testing::WithParamInterface<GameCase> {
  protected:
    struct Game {
        int score = -1;
        std::optional<JsonValue> result;
    };

    // Plays until `target` points are shown, then loses; the score shown on the result.
    Game play(const GameCase& game, int target) {
        Game played;
        ChildProcess child = drive({"--start", game.start});
        if (!startedOn(child, game.scene)) return played;
        bool kept = false;
        int shown = 0;
        playWhile(child, game.scene, 6000, [&](const JsonValue& screen) {
            shown = shownScore(screen).value_or(shown);
            if (shown >= 1 && !kept) {
                keepShot(child, std::string("own-") + game.scene + ".png");
                kept = true;
            }
            for (const std::string& line : game.turn(screen, shown >= target)) {
                child.writeLine(line);
            }
            child.writeLine("wait 1");
            return true;
        });
        played.result = settledResult(child, 600);
        played.score = shown;
        quit(child);
        return played;
    }
};

TEST_P(OwnScreenGames, APlayedGameEndsOnTheResultScreenWithItsRecord) {
    const GameCase& game = GetParam();
    const Game first = play(game, 3);
    ASSERT_TRUE(first.result) << game.scene << " never reached the result screen\n" << stderrText();
    EXPECT_GE(first.score, 3);
    const std::string title = modeTitle(game.mode);
    EXPECT_TRUE(BoardLook::withImage(*first.result, title, BoardLook::Shown::WithParents)) << title;
    EXPECT_TRUE(BoardLook::withText(*first.result, std::to_string(first.score), "Label"));
    const std::string record = std::string(game.recordKey) + "_new_record";
    EXPECT_EQ(StoreFile(dataDir()).number(record), first.score);
    EXPECT_EQ(StoreFile(dataDir()).number(playCounter(game.mode)), 1);

    const Game second = play(game, first.score + 2);
    ASSERT_TRUE(second.result) << stderrText();
    EXPECT_GT(second.score, first.score);
    EXPECT_EQ(StoreFile(dataDir()).number(record), second.score);
    EXPECT_EQ(StoreFile(dataDir()).number(playCounter(game.mode)), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, OwnScreenGames, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GameCase>& info) {
                             return std::string(info.param.scene);
                         });

}  // namespace
