// Plays every themed tile mode through the real program like a player: look at the board, tap
// the target tiles for a few dozen rows, tap a plain tile to lose, then look at the result
// screen, the play counter and the stored record. A second, longer game raises the record.
#include <cmath>
#include <optional>
#include <string>

#include "BoardLook.h"
#include "StoreFile.h"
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
    static std::optional<BoardLook::Point> nextTap(const JsonValue& screen,
                                                   const std::string& targetImage, bool wrong) {
        const double rotation = std::fmod(std::fabs(boardRotation(screen)), 360.0);
        const bool upsideDown = std::fabs(rotation - 180.0) < 1.0;
        const double direction = upsideDown ? -1.0 : 1.0;
        const JsonValue* next = nullptr;
        for (const JsonValue* tile : BoardLook::all(screen, "zokUISpriteEx")) {
            if ((*tile)["image"].asString().rfind(targetImage, 0) != 0) continue;
            if ((*tile)["opacity"].asNumber() != 255) continue;
            // Like a player who waits for each row to come down to the lower half (the
            // jumping targets of the upper rows would otherwise be chased).
            const double y = BoardLook::position(*tile).y;
            if (y < 20 || direction * (y - 400) > 60) continue;
            if (!next || direction * y < direction * BoardLook::position(*next).y) next = tile;
        }
        if (!next) return std::nullopt;
        const auto [x, y] = BoardLook::position(*next);
        // A tile one column beside the target still counts, two columns away it does not.
        const double tapX = wrong ? (x < 240 ? x + 240 : x - 240) : x;
        return BoardLook::Point{int(tapX), int(y)};
    }

    // Taps `rows` targets, then a plain tile; the result screen's last look.
    PlayedGame play(const ThemedCase& mode, int rows) {
        PlayedGame game;
        ChildProcess child = drive({"--start", mode.start});
        if (!startedOn(child, mode.scene)) return game;

        const std::string shot =
            std::string("themed-") + mode.scene + "-" + std::to_string(mode.mode) + ".png";
        tapRowsThenLose(child, mode.scene, rows, shot, game,
                        [&](const JsonValue& screen, bool lose) -> std::optional<BoardLook::Point> {
                            // A board half-way through its turn waits for the next look.
                            const double rotation =
                                std::fmod(std::fabs(boardRotation(screen)), 180.0);
                            if (rotation > 0.5 && rotation < 179.5) return std::nullopt;
                            return nextTap(screen, mode.targetImage, lose);
                        });
        return game;
    }
};

TEST_P(ThemedModes, PlayedRowsAreTheRecordAndALongerGameRaisesIt) {
    const ThemedCase& mode = GetParam();
    constexpr int kRows = 24;
    PlayedGame first = play(mode, kRows);
    ASSERT_TRUE(first.result) << mode.scene << " never reached the result screen\n" << stderrText();
    EXPECT_EQ(first.played, kRows + 1) << "every row was tapped, then the wrong tile";
    ASSERT_TRUE(first.midGame);
    EXPECT_TRUE(findByType(*first.midGame, mode.scene));

    const std::string title = modeTitle(mode.mode);
    EXPECT_TRUE(BoardLook::withImage(*first.result, title, BoardLook::Shown::WithParents)) << title;
    EXPECT_TRUE(BoardLook::withText(*first.result, std::to_string(kRows), "Label"))
        << "the score is shown";
    const StoreFile store(dataDir());
    const std::string recordKey = std::string(mode.recordKey) + "_new_record";
    EXPECT_EQ(store.number(recordKey), kRows);
    const std::string counter = playCounter(mode.mode);
    EXPECT_EQ(store.number(counter), 1);

    PlayedGame second = play(mode, kRows + 6);
    ASSERT_TRUE(second.result) << stderrText();
    EXPECT_EQ(store.number(recordKey), kRows + 6) << "the longer game is the record";
    EXPECT_EQ(store.number(counter), 2);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ThemedModes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ThemedCase>& info) {
                             return std::string(info.param.scene) + "_" +
                                    std::to_string(info.index);
                         });

}  // namespace
