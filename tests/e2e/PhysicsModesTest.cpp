// Plays the physics games through the real program like a player: look at the screen, tap
// whenever the ball (or the bird) has dropped below a height, until the score shows a few
// points, then stop tapping and lose; then look at the result screen, the play counter and the
// stored record.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

struct FlyCase {
    const char* start;  // the --start argument
    const char* layer;  // the game's class in the dump
    int mode;
    const char* recordKey;
    const char* flyerImage;  // the picture of what the player keeps up, or its frames' prefix
    int tapBelow;            // a tap whenever its box's bottom is lower than this
    int points;              // the score to reach before letting go
    const char* prompt;      // a picture asking for the first tap, or empty
};

const FlyCase kCases[] = {
    {"24", "FlySky", 24, "flysky", "qt_pic_1.png", 360, 3, ""},
    {"35", "MiNiGame", 35, "FlyingBird_", "minigame/BirdFly/bird_", 420, 6,
     "minigame/BirdFly/x_ic_28.png"},
};

// The number the game shows: its one label.
std::optional<int> shownScore(const JsonValue& screen) {
    for (const JsonValue* label : BoardLook::all(screen, "Label")) {
        const std::string text = (*label)["text"].asString();
        if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos)
            return std::atoi(text.c_str());
    }
    return std::nullopt;
}

// How a player keeps the rising ball up: taps when it sinks low, and when the bars of a sliding
// obstacle close in just below it; holds back while a throw would carry it into an obstacle
// above that is not opening wide. The bird has no obstacles, so only its height counts.
class Flyer {
  public:
    explicit Flyer(int tapBelow) : m_tapBelow(tapBelow) {}

    bool wantsTap(const JsonValue& screen, const JsonValue& flyer) {
        const double bottom = flyer["box"][1].asNumber();
        const double top = bottom + flyer["box"][3].asNumber();
        bool blocked = false, pressed = false;
        const std::vector<const JsonValue*> obstacles = BoardLook::all(screen, "Obstacle");
        m_gaps.resize(std::max(m_gaps.size(), obstacles.size()), 0.0);
        for (size_t i = 0; i < obstacles.size(); ++i) {
            const JsonValue& obstacle = *obstacles[i];
            if (!obstacle["visible"].asBool() || obstacle["children"].items().empty()) continue;
            double left = -1e9, right = 1e9;
            const double y = obstacle["children"][0]["box"][1].asNumber();
            for (const JsonValue& part : obstacle["children"].items()) {
                const JsonValue& box = part["box"];
                if (box[0].asNumber() + box[2].asNumber() / 2 < 240)
                    left = std::max(left, box[0].asNumber() + box[2].asNumber());
                else
                    right = std::min(right, box[0].asNumber());
            }
            const double gap = right - left;
            const bool opening = gap > m_gaps[i];
            m_gaps[i] = gap;
            if (y > top - 40 && y < top + 170 && !((opening && gap > 60) || gap > 300))
                blocked = true;
            if (y + 30 > bottom - 60 && y + 30 < bottom + 5) pressed = true;
        }
        if (bottom < kLastMoment) return true;
        return (bottom < m_tapBelow || pressed) && !blocked;
    }

  private:
    static constexpr double kLastMoment = 150;
    int m_tapBelow;
    std::vector<double> m_gaps;
};

class PhysicsModes : public TilefallProgram, public ::testing::WithParamInterface<FlyCase> {};

TEST_P(PhysicsModes, KeptUpForAFewPointsThenDroppedTheGameEndsWithThemAsTheRecord) {
    const FlyCase& game = GetParam();
    ChildProcess child = drive({"--start", game.start});
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(waitUntil(
        child, [&](const JsonValue& s) { return findByType(s, game.layer) != nullptr; }, 600))
        << stderrText();

    int score = 0, taps = 0;
    Flyer player(game.tapBelow);
    std::optional<JsonValue> screen;
    for (int frame = 0; frame < 6000; ++frame) {
        screen = look(child);
        ASSERT_TRUE(screen);
        if (!findByType(*screen, game.layer)) break;
        score = shownScore(*screen).value_or(score);
        const JsonValue* flyer = BoardLook::find(*screen, [&](const JsonValue& n) {
            return n["image"].asString().rfind(game.flyerImage, 0) == 0;
        });
        ASSERT_TRUE(flyer);
        if (score == 1) keepShot(child, std::string("fly-") + game.layer + ".png");
        const bool prompted = *game.prompt && BoardLook::withImage(*screen, game.prompt,
                                                                   BoardLook::Shown::WithParents);
        if (prompted || (score < game.points && player.wantsTap(*screen, *flyer))) {
            child.writeLine("tap 240 400");
            ++taps;
        } else {
            child.writeLine("wait 1");
        }
    }
    // The bird's distance keeps growing while it falls.
    EXPECT_GE(score, game.points) << "after " << taps << " taps";
    std::optional<JsonValue> result = settledResult(child, 600);
    ASSERT_TRUE(result) << stderrText();
    quit(child);

    const std::string title = modeTitle(game.mode);
    EXPECT_TRUE(BoardLook::withImage(*result, title, BoardLook::Shown::WithParents)) << title;
    EXPECT_TRUE(BoardLook::withText(*result, std::to_string(score), "Label")) << score;
    const StoreFile store(dataDir());
    EXPECT_EQ(store.number(std::string(game.recordKey) + "_new_record"), score);
    EXPECT_EQ(store.number(playCounter(game.mode)), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, PhysicsModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FlyCase>& info) {
                             return std::string(info.param.layer);
                         });

class PhysicsReplay : public TilefallProgram {
  protected:
    // The dump after 600 frames of the rising ball under a fixed script of taps.
    std::string sixHundredFrames() {
        ChildProcess child = drive({"--start", "24"});
        EXPECT_TRUE(child.started());
        // Counted from the game's first frame: the start-up before it waits on the loader.
        EXPECT_TRUE(waitUntil(
            child, [](const JsonValue& s) { return findByType(s, "FlySky") != nullptr; }, 600));
        child.writeLine("wait 30");
        for (int i = 0; i < 15; ++i) child.writeLine("tap 240 400\nwait 35");
        std::optional<std::string> line = (child.writeLine("dump"), child.readLine());
        quit(child);
        return line.value_or("");
    }
};

TEST_F(PhysicsReplay, TheSameSeedAndTapsGiveTheSameRisingBallFrameForFrame) {
    const std::string first = sixHundredFrames();
    ASSERT_NE(first.find("qt_pic_1.png"), std::string::npos) << first.substr(0, 200);
    EXPECT_EQ(sixHundredFrames(), first);
}

// The seed whose random play after a lost rising ball game draws the snake screen.
constexpr const char* kSnakeSeed = "32";

TEST_F(PhysicsReplay, TheResultScreensRandomPlayCanOpenTheSnakeWhichFollowsTheFinger) {
    ChildProcess child = drive({"--seed", kSnakeSeed, "--start", "24"});
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(waitUntil(
        child, [](const JsonValue& s) { return findByType(s, "FlySky") != nullptr; }, 600));
    child.writeLine("wait 40\ntap 240 400");
    std::optional<JsonValue> result = settledResult(child, 600);
    ASSERT_TRUE(result) << stderrText();
    ASSERT_TRUE(tapOn(child, BoardLook::withImage(*result, "jsn_bt_3.png")));
    std::optional<JsonValue> snake = waitUntil(
        child, [](const JsonValue& s) { return findByType(s, "SnakeMode") != nullptr; }, 120);
    ASSERT_TRUE(snake) << "the random play did not draw the snake";
    const JsonValue* head =
        BoardLook::find(*snake, [](const JsonValue& n) { return n["name"].asString() == "ball"; });
    ASSERT_TRUE(head);
    const double startX = BoardLook::position(*head).x;

    // The first touch starts the screen; a drag after it pulls the head along.
    child.writeLine("tap 240 300\ndown 240 300\nmove 270 300\nmove 300 300\nup 300 300\nwait 40");
    std::optional<JsonValue> moved = look(child);
    ASSERT_TRUE(moved);
    const JsonValue* headNow =
        BoardLook::find(*moved, [](const JsonValue& n) { return n["name"].asString() == "ball"; });
    ASSERT_TRUE(headNow);
    EXPECT_NEAR(BoardLook::position(*headNow).x, startX + 60, 2);
    keepShot(child, "snake.png");
    child.writeLine("key back\nwait 30");
    std::optional<JsonValue> back = look(child);
    ASSERT_TRUE(back);
    EXPECT_FALSE(findByType(*back, "SnakeMode"));
    quit(child);
    EXPECT_EQ(StoreFile(dataDir()).number(playCounter(38)), 1);
}

}  // namespace
