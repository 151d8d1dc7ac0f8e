// Plays the needle, dots, stair and arrow games through the real program like a player: look
// at the screen, shoot, tap the arrow button or swipe as the screen asks until the score shows a
// few points, then make the move that loses. The result screen shows the score and the
// sub-mode, the store keeps the record and counts the play, and retry plays the same sub-mode
// again.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

using Point = BoardLook::Point;
using Position = BoardLook::Position;

enum class Game { Needle, Dots, Stairs, Arrows };

struct MiniCase {
    const char* start;  // the --start argument
    const char* scene;  // the game's scene type
    int mode;
    const char* recordKey;
    // The result screen's picture of the sub-mode.
    const char* subModeImage;
    Game game;
};

const MiniCase kCases[] = {
    {"29:0", "Dian", 29, "PinIt_chuji", "moshi_d_11.png", Game::Needle},
    {"29:1", "Dian", 29, "PinIt_gaoji", "moshi_d_21.png", Game::Needle},
    {"27:0", "DianDian", 27, "Dian_Dchuji", "moshi_d_11.png", Game::Dots},
    {"27:1", "DianDian", 27, "Dian_Dgaoji", "moshi_d_21.png", Game::Dots},
    {"33:0", "jieti", 33, "jieti_jkchuji", "sjn_t_43.png", Game::Stairs},
    {"33:1", "jieti", 33, "jieti_jkgaoji", "sjn_t_44.png", Game::Stairs},
    {"32:0", "kuaiJian", 32, "kuaijian_kchuji", "sjn_t_40.png", Game::Arrows},
    {"32:1", "kuaiJian", 32, "kuaijian_kgaoji", "sjn_t_41.png", Game::Arrows},
    {"32:2", "kuaiJian", 32, "kuaijian_kzhuangjua", "sjn_t_42.png", Game::Arrows},
};

constexpr int kFewPoints = 3;

std::vector<const JsonValue*> withImage(const JsonValue& node, const std::string& image) {
    std::vector<const JsonValue*> found;
    if (node["image"].asString() == image && node["visible"].asBool()) found.push_back(&node);
    for (const JsonValue& child : node["children"].items()) {
        std::vector<const JsonValue*> inner = withImage(child, image);
        found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
}

const JsonValue* firstWithImage(const JsonValue& screen, const std::string& image) {
    std::vector<const JsonValue*> found = withImage(screen, image);
    return found.empty() ? nullptr : found.front();
}

// The score the game shows: the label that reads a plain number (numbers on balls and points
// that rise from a hit begin with a sign).
int shownScore(const JsonValue& screen) {
    int score = 0;
    for (const JsonValue* label : BoardLook::all(screen, "zokUILabel")) {
        const std::string text = (*label)["text"].asString();
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) continue;
        score = std::max(score, std::atoi(text.c_str()));
    }
    return score;
}

double distance(Position a, Position b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

std::string line(const char* command, double x, double y) {
    return std::string(command) + " " + std::to_string(int(std::lround(x))) + " " +
           std::to_string(int(std::lround(y)));
}

// One player per game: given a look at the screen, the script lines of the next move (a tap
// or a swipe and the frames that follow it), or a short wait when the moment has not come.
// With `lose` the move is the one that ends the game.
class Player {
  public:
    explicit Player(Game game) : m_game(game) {}

    std::vector<std::string> next(const JsonValue& screen, bool lose) {
        switch (m_game) {
            case Game::Needle:
                return needle(screen, lose);
            case Game::Dots:
                return dots(screen, lose);
            case Game::Stairs:
                return stairs(screen, lose);
            case Game::Arrows:
                return arrows(screen, lose);
        }
        return {"wait 1"};
    }

  private:
    // Shoots when no pin is near the landing point, below the waiting ball at the top of the
    // queue; to lose, when one is right there.
    static std::vector<std::string> needle(const JsonValue& screen, bool lose) {
        const JsonValue* disc = firstWithImage(screen, "chazheng_2.png");
        if (!disc) return {"wait 1"};
        const Position hub = BoardLook::position(*disc);
        std::vector<Position> pins;
        std::optional<Position> topWaiting;
        for (const JsonValue* ball : withImage(screen, "chazheng_3.png")) {
            const Position at = BoardLook::position(*ball);
            if (at.y < hub.y - 230 && std::fabs(at.x - hub.x) < 1) {
                if (!topWaiting || at.y > topWaiting->y) topWaiting = at;
            } else if (std::fabs(distance(at, hub) - 200) < 15) {
                pins.push_back(at);
            }
        }
        if (!topWaiting) return {"wait 1"};
        const Position landing{topWaiting->x, topWaiting->y + 70};
        double nearest = 1e9;
        for (const Position& pin : pins) nearest = std::min(nearest, distance(pin, landing));
        if (lose ? nearest > 15 : nearest < 70) return {"wait 1"};
        return {line("tap", 240, 100), "wait 8"};
    }

    // Leads the swinging ball: shoots when it will be over the dot as the dot gets there, or
    // to lose, when it will be far from it.
    std::vector<std::string> dots(const JsonValue& screen, bool lose) {
        const JsonValue* dot = firstWithImage(screen, "dian_3.png");
        const JsonValue* ball = firstWithImage(screen, "dian_2.png");
        if (!dot || !ball || (*dot)["opacity"].asNumber() == 0) return {"wait 1"};
        const Position d = BoardLook::position(*dot);
        const Position b = BoardLook::position(*ball);
        std::optional<Position> before = m_lastBall;
        m_lastBall = b;
        if (!before || std::fabs(before->y - b.y) > 0.01 || b.y < d.y) return {"wait 1"};
        const double perFrame = b.x - before->x;
        const double frames = (b.y - d.y) / 1000.0 * 60.0 + 1.0;
        const double over = b.x + perFrame * frames;
        if (std::fabs(perFrame) < 0.5 || over < 50 || over > 430) return {"wait 1"};
        const bool shoot = lose ? std::fabs(over - d.x) > 150 : std::fabs(over - d.x) < 8;
        if (!shoot) return {"wait 1"};
        m_lastBall.reset();
        return {line("tap", 240, 100), "wait 30"};
    }

    // Presses the arrow that points to the next step up, or another one to lose.
    static std::vector<std::string> stairs(const JsonValue& screen, bool lose) {
        const JsonValue* climber = firstWithImage(screen, "kjjt_pic_9.png");
        if (!climber || (*climber)["opacity"].asNumber() != 255) return {"wait 1"};
        const Position at = BoardLook::position(*climber);
        const double feet = (*climber)["box"][1].asNumber();
        std::optional<double> stepDx;
        for (const JsonValue* step : withImage(screen, "kjjt_pic_8.png")) {
            if ((*step)["opacity"].asNumber() != 255) continue;
            const Position s = BoardLook::position(*step);
            if (std::fabs(s.y - (feet + 33)) < 12) stepDx = s.x - at.x;
        }
        if (!stepDx) return {"wait 1"};
        // Buttons: the left arrow, the same turned round for right, and up.
        const JsonValue* left = nullptr;
        const JsonValue* right = nullptr;
        for (const JsonValue* button : withImage(screen, "kjjt_bt_1.png"))
            (std::fabs((*button)["rotation"].asNumber()) < 1 ? left : right) = button;
        const JsonValue* up = firstWithImage(screen, "kjjt_bt_2.png");
        const JsonValue* wanted = *stepDx < -24 ? left : *stepDx > 24 ? right : up;
        const JsonValue* press = lose ? (wanted == left ? right : left) : wanted;
        if (!press) return {"wait 1"};
        return {tapLine(*press), "wait 10"};
    }

    // Swipes the way the lowest arrow asks, or a quarter turn off it to lose.
    static std::vector<std::string> arrows(const JsonValue& screen, bool lose) {
        const JsonValue* lowest = BoardLook::find(screen, [](const JsonValue&) { return false; });
        double lowestY = 1e9;
        std::function<void(const JsonValue&)> visit = [&](const JsonValue& node) {
            const std::string name = node["name"].asString();
            if ((name == "zheng" || name == "fu") && node["visible"].asBool()) {
                const double y = BoardLook::position(node).y;
                if (y < lowestY) lowest = &node, lowestY = y;
            }
            for (const JsonValue& child : node["children"].items()) visit(child);
        };
        visit(screen);
        if (!lowest || lowestY > 700) return {"wait 1"};
        const int own = int((*lowest)["tag"].asNumber()) / 10;
        const int asked = ((*lowest)["name"].asString() == "fu" ? own + 2 : own) % 4;
        const int way = lose ? (asked + 1) % 4 : asked;
        // Right, down, left, up.
        const double dx[] = {120, 0, -120, 0};
        const double dy[] = {0, -120, 0, 120};
        return {line("down", 240, 300), line("move", 240 + dx[way] / 2, 300 + dy[way] / 2),
                line("up", 240 + dx[way], 300 + dy[way]), "wait 15"};
    }

    static std::string tapLine(const JsonValue& node) {
        const Position at = BoardLook::position(node);
        return line("tap", at.x, at.y);
    }

    Game m_game;
    std::optional<Position> m_lastBall;
};

class DotsClimbingModes : public TilefallProgram, public ::testing::WithParamInterface<MiniCase> {
  protected:
    struct Played {
        std::optional<JsonValue> midGame;
        std::optional<JsonValue> result;
        int scoreBeforeLosing = 0;
    };

    // Plays the running game until it shows `points` points, then loses; the settled result.
    Played play(ChildProcess& child, const MiniCase& mode, int points) {
        Played game;
        Player player(mode.game);
        bool losing = false;
        playWhile(child, mode.scene, 20000, [&](const JsonValue& screen) {
            const int score = shownScore(screen);
            if (!losing && score >= points) {
                losing = true;
                game.scoreBeforeLosing = score;
                game.midGame = screen;
                if (points > 0) keepShot(child, std::string("mini-") + mode.start + ".png");
            }
            for (const std::string& command : player.next(screen, losing))
                if (!child.writeLine(command)) return false;
            return true;
        });
        game.result = settledResult(child, 600);
        return game;
    }
};

TEST_P(DotsClimbingModes, AGameOfAFewPointsIsTheRecordAndRetryPlaysTheSameSubMode) {
    const MiniCase& mode = GetParam();
    ChildProcess child = drive({"--start", mode.start});
    ASSERT_TRUE(startedOn(child, mode.scene));

    const Played first = play(child, mode, kFewPoints);
    ASSERT_TRUE(first.result) << mode.start << " never reached the result screen\n" << stderrText();
    ASSERT_TRUE(first.midGame) << "no points were scored";
    EXPECT_TRUE(findByType(*first.midGame, mode.scene));
    const int score = first.scoreBeforeLosing;
    EXPECT_GE(score, kFewPoints);

    const std::string title = modeTitle(mode.mode);
    EXPECT_TRUE(BoardLook::withImage(*first.result, title, BoardLook::Shown::WithParents)) << title;
    EXPECT_TRUE(BoardLook::withImage(*first.result, mode.subModeImage)) << mode.subModeImage;
    EXPECT_TRUE(BoardLook::withText(*first.result, std::to_string(score), "Label"))
        << "the score " << score << " is shown";
    const std::string recordKey = std::string(mode.recordKey) + "_new_record";
    {
        const StoreFile store(dataDir());
        EXPECT_EQ(store.number(recordKey), score);
        EXPECT_EQ(store.number(playCounter(mode.mode)), 1);
    }

    // Retry: the same sub-mode, lost at once.
    const JsonValue* retry = BoardLook::withImage(*first.result, "js_bt_1.png");
    ASSERT_TRUE(retry);
    ASSERT_TRUE(tapOn(child, retry, 2));
    ASSERT_TRUE(waitForScene(child, mode.scene)) << stderrText();
    const Played again = play(child, mode, 0);
    ASSERT_TRUE(again.result) << stderrText();
    EXPECT_TRUE(BoardLook::withImage(*again.result, mode.subModeImage))
        << "retry played " << mode.subModeImage << " again";
    quit(child);
    const StoreFile store(dataDir());
    EXPECT_EQ(store.number(playCounter(mode.mode)), 2);
    EXPECT_EQ(store.number(recordKey), score) << "a lost game keeps the record";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, DotsClimbingModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MiniCase>& info) {
                             return std::string(info.param.scene) + "_" +
                                    std::to_string(info.index);
                         });

}  // namespace
