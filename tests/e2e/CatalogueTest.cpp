// Walks the mode catalogue of the real program like a player: from the menu's start button to
// the pages of tiles, the hot panel and the classic pop-up, and reads the host's event log.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BoardLook.h"
#include "TilefallProgram.h"

namespace {

// The node of `type` with `tag` under `node`, depth first.
const JsonValue* findTagged(const JsonValue& node, const std::string& type, int tag) {
    return BoardLook::find(node, [&](const JsonValue& n) {
        return n["type"].asString() == type && n["tag"].asNumber() == tag;
    });
}

// The highest node of `type`: on the menu, the start button above the bottom row.
const JsonValue* highest(const JsonValue& node, const std::string& type) {
    const JsonValue* best = nullptr;
    for (const JsonValue* found : BoardLook::all(node, type)) {
        if (!best || (*found)["box"][1].asNumber() > (*best)["box"][1].asNumber()) best = found;
    }
    return best;
}

class Catalogue : public TilefallProgram {
  protected:
    std::vector<std::string> events() const {
        std::ifstream in(std::filesystem::path(dataDir()) / "events.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The grid tile of mode `tag` on the screen now.
    static const JsonValue* tile(const JsonValue& screen, int tag) {
        return findTagged(screen, "zokUISpriteEx", tag);
    }
    static bool onScreen(const JsonValue& node) {
        const double x = BoardLook::position(node).x;
        return x > 0 && x < 480;
    }
    // Sends the lines, lets them play out and looks.
    static std::optional<JsonValue> act(ChildProcess& child, const std::vector<std::string>& lines,
                                        int waitFrames = 40) {
        for (const std::string& line : lines) {
            if (!child.writeLine(line)) return std::nullopt;
        }
        if (!child.writeLine("wait " + std::to_string(waitFrames))) return std::nullopt;
        return look(child);
    }
};

TEST_F(Catalogue, StartButtonLeadsToFourSlidingPagesAHotPanelAndTheClassicPopUp) {
    ChildProcess child = drive();
    ASSERT_TRUE(child.started());
    std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
    ASSERT_TRUE(menu) << stderrText();
    const JsonValue* start = highest(*menu, "zokUIButton");
    ASSERT_TRUE(start);
    ASSERT_TRUE(tapOn(child, start));
    std::optional<JsonValue> screen = waitForScene(child, "CModeSel_New", 60);
    ASSERT_TRUE(screen) << "the start button pushes the catalogue\n" << stderrText();
    ASSERT_TRUE(child.writeLine("wait 30"));
    screen = look(child);
    ASSERT_TRUE(screen);
    EXPECT_EQ(BoardLook::all(*screen, "zokUISpriteEx").size(), 39u);
    ASSERT_TRUE(tile(*screen, 0) && tile(*screen, 12) && tile(*screen, 38));
    EXPECT_TRUE(onScreen(*tile(*screen, 0)));
    EXPECT_FALSE(onScreen(*tile(*screen, 12)));

    // A finger moves a little every few frames. A swipe to the left shows page 2 (tiles 12 to 23),
    // one to the right brings page 1 back.
    screen = act(
        child, {"down 400 400", "move 380 400", "wait 4", "move 320 400", "wait 4", "up 320 400"});
    ASSERT_TRUE(screen);
    EXPECT_TRUE(onScreen(*tile(*screen, 12)));
    EXPECT_FALSE(onScreen(*tile(*screen, 0)));
    EXPECT_FALSE(onScreen(*tile(*screen, 24)));
    screen = act(
        child, {"down 100 400", "move 120 400", "wait 4", "move 180 400", "wait 4", "up 180 400"});
    ASSERT_TRUE(screen);
    EXPECT_TRUE(onScreen(*tile(*screen, 0)));

    // The hot panel opens over the grid and a touch beside it closes it.
    const JsonValue* hot = findTagged(*screen, "MySprite", 3);
    ASSERT_TRUE(hot);
    screen = act(child, {tapLine(*hot)}, 5);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(findByType(*screen, "BtnPopDialog"));
    screen = act(child, {"tap 240 700"}, 5);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(findByType(*screen, "BtnPopDialog"));

    // The classic tile fans out its pop-up; the back key folds it away, a second tap opens it
    // again and its first button starts the 25-row race.
    screen = act(child, {tapLine(*tile(*screen, 0))}, 20);
    ASSERT_TRUE(screen);
    const JsonValue* popUp = findByType(*screen, "CPopMenu");
    ASSERT_TRUE(popUp) << stderrText();
    EXPECT_EQ(BoardLook::all(*popUp, "zokUISpriteEx").size(), 4u);
    screen = act(child, {"key back"}, 5);
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["type"].asString(), "CModeSel_New");
    EXPECT_FALSE(findByType(*screen, "CPopMenu"));

    screen = act(child, {tapLine(*tile(*screen, 0))}, 20);
    ASSERT_TRUE(screen);
    popUp = findByType(*screen, "CPopMenu");
    ASSERT_TRUE(popUp);
    const JsonValue* first = findTagged(*popUp, "zokUISpriteEx", 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(tapOn(child, first));
    EXPECT_TRUE(waitForScene(child, "CClassicNormal", 60)) << stderrText();

    quit(child);
    EXPECT_EQ(events(), (std::vector<std::string>{"hot", "Classic"}));
}

}  // namespace
