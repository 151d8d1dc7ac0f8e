// A player's journeys through the menus of the real program: from the start button through the
// catalogue into a lost game and back, and a tile colour and a song chosen on the menu that the
// next game then draws and plays.
#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BoardLook.h"
#include "TilefallProgram.h"

namespace {

// Frames a player is ready to wait for something to show.
constexpr int kPatience = 300;
constexpr int kColumnWidth = 120;
constexpr const char* kNoteLine = "tilefall: note ";

// The first node of `type` with `tag` under `screen`, or none.
const JsonValue* tagged(const JsonValue& screen, const std::string& type, int tag) {
    for (const JsonValue* node : BoardLook::all(screen, type)) {
        if ((*node)["tag"].asNumber() == tag) return node;
    }
    return nullptr;
}

bool onScreen(const JsonValue* node) {
    if (!node) return false;
    const BoardLook::Point centre = BoardLook::centre(*node);
    return centre.x > 0 && centre.x < 480 && centre.y > 0 && centre.y < 800;
}

std::vector<int> colourOf(const JsonValue& node) {
    std::vector<int> rgb;
    for (const JsonValue& channel : node["color"].items()) rgb.push_back(int(channel.asNumber()));
    return rgb;
}

// The note files of a song in playing order, read from the generated song list and the song's
// note dictionary the way the game reads them: steps by number, sub-steps ("5_1") after their
// step, the step 0 before the first note left out.
std::vector<std::string> songNotes(int songIndex) {
    const std::filesystem::path res = TILEFALL_TEST_RES_DIR;
    tinyxml2::XMLDocument list;
    if (list.LoadFile((res / "config" / "musicList.xml").c_str()) != tinyxml2::XML_SUCCESS)
        return {};
    const tinyxml2::XMLElement* item =
        list.FirstChildElement("music") ? list.FirstChildElement("music")->FirstChildElement("item")
                                        : nullptr;
    for (int i = 0; item && i < songIndex; ++i) item = item->NextSiblingElement("item");
    const char* file = item ? item->Attribute("filename") : nullptr;
    tinyxml2::XMLDocument song;
    if (!file || song.LoadFile((res / file).c_str()) != tinyxml2::XML_SUCCESS) return {};
    const tinyxml2::XMLElement* dict =
        song.FirstChildElement("plist") ? song.FirstChildElement("plist")->FirstChildElement("dict")
                                        : nullptr;
    std::vector<std::tuple<int, int, std::string>> steps;
    for (const tinyxml2::XMLElement* key = dict ? dict->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key")) {
        const std::string name = key->GetText() ? key->GetText() : "";
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        const std::string note = value && value->GetText() ? value->GetText() : "";
        const size_t underscore = name.find('_');
        const int step = std::atoi(name.c_str());
        const int sub =
            underscore == std::string::npos ? -1 : std::atoi(name.c_str() + underscore + 1);
        if (step > 0 && !note.empty()) steps.emplace_back(step, sub, "music/" + note + ".mp3");
    }
    std::sort(steps.begin(), steps.end());
    std::vector<std::string> notes;
    for (const auto& [step, sub, note] : steps) notes.push_back(note);
    return notes;
}

class MenuFlow : public TilefallProgram {
  protected:
    static bool tap(ChildProcess& child, const JsonValue* node, int frames) {
        if (!node) return false;
        const BoardLook::Point at = BoardLook::centre(*node);
        return child.writeLine("tap " + std::to_string(at.x) + " " + std::to_string(at.y)) &&
               child.writeLine("wait " + std::to_string(frames));
    }
    // A finger slides across the middle of the screen, a few points every few frames.
    static std::optional<JsonValue> swipe(ChildProcess& child, int fromX, int toX) {
        const int step = (toX - fromX) / 4;
        for (const std::string& line :
             {"down " + std::to_string(fromX) + " 400",
              "move " + std::to_string(fromX + step) + " 400", std::string("wait 4"),
              "move " + std::to_string(toX) + " 400", std::string("wait 4"),
              "up " + std::to_string(toX) + " 400", std::string("wait 40")}) {
            if (!child.writeLine(line)) return std::nullopt;
        }
        return look(child);
    }
    // From the menu, the catalogue with its tiles settled.
    static std::optional<JsonValue> openCatalogue(ChildProcess& child, const JsonValue& menu) {
        // The start button shows one of its pictures beginBtn1.png, beginBtn2.png, ...
        const JsonValue* start = nullptr;
        for (const JsonValue* sprite : BoardLook::all(menu, "Sprite")) {
            if ((*sprite)["image"].asString().rfind("beginBtn", 0) == 0 &&
                (*sprite)["visible"].asBool()) {
                start = sprite;
                break;
            }
        }
        if (!tap(child, start, 1)) return std::nullopt;
        if (!waitForScene(child, "CModeSel_New", 60) || !child.writeLine("wait 30"))
            return std::nullopt;
        return look(child);
    }
    // From the catalogue's first page, the classic race started by the pop-up button showing
    // `button`.
    static std::optional<JsonValue> startClassic(ChildProcess& child, const JsonValue& catalogue,
                                                 const std::string& button) {
        if (!tap(child, tagged(catalogue, "zokUISpriteEx", 0), 20)) return std::nullopt;
        std::optional<JsonValue> screen = look(child);
        const JsonValue* popUp = screen ? findByType(*screen, "CPopMenu") : nullptr;
        if (!popUp || !tap(child, BoardLook::withImage(*popUp, button), 1)) return std::nullopt;
        return waitForScene(child, "CClassicNormal", kPatience);
    }
    // Everything the program wrote to its standard error after the first `from` bytes.
    std::string stderrSince(size_t from) const {
        const std::string text = stderrText();
        return from < text.size() ? text.substr(from) : std::string();
    }
    static std::vector<std::string> notesIn(const std::string& text) {
        std::vector<std::string> notes;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(kNoteLine, 0) != 0) continue;
            // "note music/C4.mp3 at 1234.567890": the file, without the time it started.
            const std::string note = line.substr(std::string(kNoteLine).size());
            notes.push_back(note.substr(0, note.find(' ')));
        }
        return notes;
    }
};

TEST_F(MenuFlow, FromTheStartButtonIntoALostHundredRowRaceAndBackToTheCatalogue) {
    // Without TILEFALL_DEBUG the notes play but are not logged.
    ChildProcess child(headless({"--script", "-"}), {{"TILEFALL_DEBUG", std::nullopt}},
                       stderrFile());
    std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
    ASSERT_TRUE(menu) << stderrText();
    std::optional<JsonValue> screen = openCatalogue(child, *menu);
    ASSERT_TRUE(screen) << stderrText();
    EXPECT_TRUE(onScreen(tagged(*screen, "zokUISpriteEx", 0)));

    screen = swipe(child, 400, 320);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(onScreen(tagged(*screen, "zokUISpriteEx", 12))) << "page 2";
    screen = swipe(child, 100, 180);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(onScreen(tagged(*screen, "zokUISpriteEx", 0))) << "page 1 again";

    screen = startClassic(child, *screen, "moshi_jd_3.png");
    ASSERT_TRUE(screen) << "the pop-up's third button starts a race\n" << stderrText();

    // The very first tap goes two columns beside the black tile.
    const JsonValue* black = BoardLook::nextBlackTile(*screen);
    ASSERT_TRUE(black);
    const BoardLook::Point at = BoardLook::centre(*black);
    const int wrongX = at.x < 2 * kColumnWidth ? at.x + 2 * kColumnWidth : at.x - 2 * kColumnWidth;
    ASSERT_TRUE(child.writeLine("tap " + std::to_string(wrongX) + " " + std::to_string(at.y)));
    screen = look(child);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(BoardLook::withImage(*screen, "main_red.png")) << "the wrong tile turns red";
    std::optional<JsonValue> result = waitForScene(child, "CGameFinishedScene", kPatience);
    ASSERT_TRUE(result) << stderrText();
    ASSERT_TRUE(child.writeLine("wait 60"));
    result = look(child);
    ASSERT_TRUE(result);
    EXPECT_TRUE(BoardLook::withImage(*result, "bk_t_75.png")) << "the failed sign";
    EXPECT_TRUE(BoardLook::withImage(*result, "moshi_jd_31.png")) << "the 100-row sign";

    // The back key leaves the result screen alone; its Back button returns to the catalogue,
    // still on its first page.
    ASSERT_TRUE(child.writeLine("key back") && child.writeLine("wait 30"));
    screen = look(child);
    ASSERT_TRUE(screen);
    EXPECT_EQ((*screen)["type"].asString(), "CGameFinishedScene");
    ASSERT_TRUE(tap(child, BoardLook::withImage(*screen, "giveBtn_bg.png"), 1));
    screen = waitForScene(child, "CModeSel_New", kPatience);
    ASSERT_TRUE(screen) << stderrText();
    ASSERT_TRUE(child.writeLine("wait 30"));
    screen = look(child);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(onScreen(tagged(*screen, "zokUISpriteEx", 0)));

    ASSERT_TRUE(child.writeLine("quit"));
    EXPECT_EQ(child.wait(), 0) << stderrText();
    EXPECT_TRUE(notesIn(stderrText()).empty()) << stderrText();
}

TEST_F(MenuFlow, TheChosenTileColourAndSongAreTheNextGamesLookAndTune) {
    constexpr int kSongRow = 16;
    constexpr int kGameTaps = 6;
    ChildProcess child(headless({"--script", "-"}), {{"TILEFALL_DEBUG", "1"}}, stderrFile());
    std::optional<JsonValue> screen = waitForScene(child, "CMainMenu");
    ASSERT_TRUE(screen) << stderrText();

    // A single colour from the upper strip.
    ASSERT_TRUE(tap(child, BoardLook::withImage(*screen, "selColor.png"), 1));
    screen = waitForScene(child, "CColorSelectView", 60);
    ASSERT_TRUE(screen) << stderrText();
    const JsonValue* swatch = nullptr;
    for (const JsonValue* cell : BoardLook::all(*screen, "TableViewCell")) {
        if ((*cell)["tag"].asNumber() == 4 &&
            (!swatch || (*cell)["box"][1].asNumber() > (*swatch)["box"][1].asNumber()))
            swatch = cell;
    }
    ASSERT_TRUE(swatch);
    const std::vector<int> colour = colourOf(*swatch);
    ASSERT_NE(colour, (std::vector<int>{255, 255, 255}));
    ASSERT_TRUE(tap(child, swatch, 5));
    ASSERT_TRUE(tap(child, BoardLook::withImage(*screen, "oto_back_pressed.png"), 1));
    screen = waitForScene(child, "CMainMenu", 60);
    ASSERT_TRUE(screen);

    // A song row; the first opening has scrolled the list to its end.
    ASSERT_TRUE(tap(child, BoardLook::withImage(*screen, "setBtn1.png"), 120));
    screen = look(child);
    ASSERT_TRUE(screen && findByType(*screen, "CMusicSelectScene"));
    ASSERT_TRUE(tap(child, tagged(*screen, "TableViewCell", kSongRow), 5));
    ASSERT_TRUE(child.writeLine("key back") && child.writeLine("wait 5"));
    screen = look(child);
    ASSERT_TRUE(screen && !findByType(*screen, "CMusicSelectScene"));
    const size_t beforeGame = stderrText().size();

    screen = openCatalogue(child, *screen);
    ASSERT_TRUE(screen) << stderrText();
    screen = startClassic(child, *screen, "moshi_jd_1.png");
    ASSERT_TRUE(screen) << stderrText();
    bool coloured = false;
    for (const JsonValue* tile : BoardLook::all(*screen, "zokUISpriteEx")) {
        EXPECT_NE((*tile)["image"].asString(), "main_black.png");
        coloured = coloured || ((*tile)["image"].asString() == "whiteBlock.png" &&
                                colourOf(*tile) == colour && onScreen(tile));
    }
    EXPECT_TRUE(coloured) << "the tiles to tap are drawn in the chosen colour";

    // The tile to tap: the lowest one in the chosen colour not hit yet (hit tiles turn pale).
    for (int hit = 0; hit < kGameTaps; ++hit) {
        const JsonValue* next = nullptr;
        for (int frame = 0; frame < kPatience && !next; ++frame) {
            screen = look(child);
            ASSERT_TRUE(screen);
            for (const JsonValue* tile : BoardLook::all(*screen, "zokUISpriteEx")) {
                if (colourOf(*tile) != colour || (*tile)["opacity"].asNumber() != 255 ||
                    !onScreen(tile))
                    continue;
                if (!next || BoardLook::centre(*tile).y < BoardLook::centre(*next).y) next = tile;
            }
            if (!next) {
                ASSERT_TRUE(child.writeLine("wait 1"));
            }
        }
        ASSERT_TRUE(next) << "no tile to tap for hit " << hit;
        ASSERT_TRUE(tap(child, next, 10));
    }
    ASSERT_TRUE(look(child));

    // The catalogue tile's note, then one per hit: the chosen song from its first note.
    std::vector<std::string> expected = songNotes(kSongRow - 1);
    ASSERT_GE(expected.size(), size_t(kGameTaps + 1));
    expected.resize(kGameTaps + 1);
    EXPECT_EQ(notesIn(stderrSince(beforeGame)), expected);

    ASSERT_TRUE(child.writeLine("quit"));
    EXPECT_EQ(child.wait(), 0) << stderrText();
}

}  // namespace
