// Plays the classic race through the real program like a player: look at the board, tap the
// black tile once it is on screen, and look at the result screen and the store afterwards.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "BoardLook.h"
#include "StoreFile.h"
#include "TilefallProgram.h"

namespace {

const char* const kRecordKey = "classic_25_new_record";
constexpr int kRows = 25;
constexpr int kColumnWidth = 120;
// Frames a player is ready to wait for something to show: a row to scroll in, a screen to come.
constexpr int kPatience = 300;

// A node showing `image` with all its parents shown, or nothing.
const JsonValue* shownImage(const JsonValue& screen, const std::string& image) {
    return BoardLook::withImage(screen, image, BoardLook::Shown::WithParents);
}

// The times a player sees: texts ending with the second mark on labels shown with all their
// parents, in drawing order.
void collectTimes(const JsonValue& node, std::vector<std::string>& out) {
    if (!node["visible"].asBool()) return;
    const std::string& text = node["text"].asString();
    if (node["type"].asString() == "Label" && !text.empty() && text.back() == '"')
        out.push_back(text);
    for (const JsonValue& child : node["children"].items()) collectTimes(child, out);
}
std::vector<std::string> timeTexts(const JsonValue& screen) {
    std::vector<std::string> times;
    collectTimes(screen, times);
    return times;
}

std::string timeShown(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f\"", seconds);
    return text;
}

class ClassicGame : public TilefallProgram {
  protected:
    struct Race {
        // The result screen once its opening zoom has ended.
        std::optional<JsonValue> result;
        int taps = 0;
    };

    static bool tapImage(ChildProcess& child, const JsonValue& screen, const std::string& image) {
        const JsonValue* node = shownImage(screen, image);
        EXPECT_TRUE(node) << image;
        return node && tapAt(child, BoardLook::centre(*node));
    }

    ChildProcess startClassic() { return drive({"--start", "classic:25"}); }

    // One race over 25 rows on the classic screen: every black tile is tapped as soon as it is
    // on screen, with `pause` frames after each tap. With `missAt` set, that tap goes two
    // columns beside the black tile (one beside still counts after the first row).
    Race race(ChildProcess& child, int pause, int missAt = -1) {
        Race race;
        std::optional<JsonValue> screen = waitForScene(child, "CClassicNormal", kPatience);
        EXPECT_TRUE(screen) << stderrText();
        if (!screen) return race;
        EXPECT_TRUE(shownImage(*screen, "isCnbegin.png")) << "a fresh game shows where to start";

        for (int tap = 0; tap < kRows; ++tap) {
            screen = waitUntil(
                child,
                [](const JsonValue& s) {
                    return s["type"].asString() != "CClassicNormal" || BoardLook::nextBlackTile(s);
                },
                kPatience);
            if (!screen || (*screen)["type"].asString() != "CClassicNormal") {
                ADD_FAILURE() << "the race ended before tap " << tap;
                return race;
            }
            BoardLook::Point at = BoardLook::centre(*BoardLook::nextBlackTile(*screen));
            if (tap == missAt)
                at.x += at.x < 2 * kColumnWidth ? 2 * kColumnWidth : -2 * kColumnWidth;
            tapAt(child, at);
            ++race.taps;
            if (tap == missAt) {
                screen = look(child);
                EXPECT_TRUE(screen && shownImage(*screen, "main_red.png"))
                    << "the wrong tile turns red";
                break;
            }
            if (pause > 0) child.writeLine("wait " + std::to_string(pause));
            if (tap == 12) keepShot(child, "classic-mid.png");
        }
        race.result = waitUntil(
            child,
            [](const JsonValue& s) {
                return s["type"].asString() == "CGameFinishedScene" &&
                       s["children"][0]["scaleX"].asNumber() == 1;
            },
            kPatience);
        if (race.result) keepShot(child, "classic-result.png");
        return race;
    }
};

TEST_F(ClassicGame, AFinishedRaceStoresItsTimeAndOnlyAFasterOneBeatsIt) {
    const StoreFile store(dataDir());
    std::optional<double> first;
    {
        ChildProcess child = startClassic();
        ASSERT_TRUE(child.started());
        const Race slow = race(child, 12);
        ASSERT_TRUE(slow.result) << stderrText();
        EXPECT_EQ(slow.taps, kRows);
        first = store.number(kRecordKey);
        ASSERT_TRUE(first);
        // The clock runs from the first hit to the last: 24 gaps of 14 frames of 1/60 s.
        EXPECT_NEAR(*first, (kRows - 1) * 14 / 60.0, 0.02);
        EXPECT_EQ(timeTexts(*slow.result), std::vector<std::string>{timeShown(*first)})
            << "the result shows the stored time and no older best";
        EXPECT_TRUE(shownImage(*slow.result, "bk_t_74.png")) << "a new best is celebrated";
        quit(child);
    }

    ChildProcess child = startClassic();
    ASSERT_TRUE(child.started());
    // A player who taps faster than the board scrolls waits for each row to come in.
    const Race fast = race(child, 2);
    ASSERT_TRUE(fast.result) << stderrText();
    EXPECT_EQ(fast.taps, kRows);
    const std::optional<double> second = store.number(kRecordKey);
    ASSERT_TRUE(second);
    EXPECT_LT(*second, *first) << "the faster race is the new record";

    // Retry starts a fresh race over the same 25 rows.
    ASSERT_TRUE(tapImage(child, *fast.result, "js_bt_1.png"));
    const Race slower = race(child, 14);
    ASSERT_TRUE(slower.result) << stderrText();
    EXPECT_EQ(slower.taps, kRows);
    EXPECT_TRUE(shownImage(*slower.result, "moshi_jd_11.png")) << "the 25-row sign";
    EXPECT_EQ(store.number(kRecordKey), second) << "a slower race keeps the record";
    const std::vector<std::string> times = timeTexts(*slower.result);
    ASSERT_EQ(times.size(), 2u) << "the new time and the best beside it";
    EXPECT_NE(times[0], timeShown(*second));
    EXPECT_EQ(times[1], timeShown(*second));
    EXPECT_FALSE(shownImage(*slower.result, "bk_t_74.png"));

    // Back leaves the result for the screen the game was started from.
    ASSERT_TRUE(tapImage(child, *slower.result, "giveBtn_bg.png"));
    EXPECT_TRUE(waitForScene(child, "CMainMenu", kPatience));
    quit(child);
}

TEST_F(ClassicGame, AWrongTapLosesAndStoresNothing) {
    const StoreFile store(dataDir());
    ChildProcess child = startClassic();
    ASSERT_TRUE(child.started());
    const Race lost = race(child, 8, 5);
    ASSERT_TRUE(lost.result) << stderrText();
    EXPECT_EQ(lost.taps, 6) << "the game ends at the wrong tap";
    EXPECT_TRUE(shownImage(*lost.result, "bk_t_75.png")) << "the failed sign";
    EXPECT_TRUE(shownImage(*lost.result, "js_bg_5.jpg")) << "the failed background";
    EXPECT_TRUE(timeTexts(*lost.result).empty());
    EXPECT_EQ(store.number(kRecordKey), std::nullopt);

    // Retry after a loss is a fresh race that can be won.
    ASSERT_TRUE(tapImage(child, *lost.result, "js_bt_1.png"));
    const Race won = race(child, 10);
    ASSERT_TRUE(won.result) << stderrText();
    EXPECT_EQ(won.taps, kRows);
    EXPECT_TRUE(store.number(kRecordKey));
    quit(child);
}

}  // namespace
