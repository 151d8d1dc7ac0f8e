// A player's own MIDI file through the real program: imported from the command line or from
// the song selection, chosen there, played on the tiles after a restart, removed again, and
// refused cleanly when it cannot be a song.
#include <tinyxml2.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BoardLook.h"
#include "TilefallProgram.h"
#include "support/ExampleSong.h"
#include "support/MidiWriter.h"

namespace {

namespace fs = std::filesystem;
using tftest::ExampleSong;
using tftest::MidiWriter;

// Limit handed to the waits for a scene, a tile or a finished import. It bounds a failing test and
// does not slow a passing one, which goes on as soon as its condition holds.
constexpr int kPatience = 300;
// Matches the `classic:25` the race is started with: one tap per row.
constexpr int kRows = 25;
// The rows of the song selection: random play, then the 25 shipped songs.
constexpr int kFirstOwnRow = 26;
// Start of the lines that name each note as it is played. The race below is run with
// TILEFALL_DEBUG set to get them.
constexpr const char* kNoteLine = "tilefall: note ";

// A missing file reads as empty, so a comparison of two such texts means something only when the
// first was taken from a file that exists.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The titles the song list in the data folder names, in order; nothing without a list.
std::vector<std::string> listedTitles(const std::string& dataDir) {
    // No list, one that does not parse and one without items all give an empty result. An item
    // without an `englishName` is kept as an empty title, so the number of entries stays right.
    std::vector<std::string> titles;
    tinyxml2::XMLDocument list;
    if (list.LoadFile((fs::path(dataDir) / "songs" / "musicList.xml").c_str()) !=
        tinyxml2::XML_SUCCESS)
        return titles;
    const tinyxml2::XMLElement* music = list.FirstChildElement("music");
    // A list without its `music` element starts the loop at null and so gives no titles.
    for (const tinyxml2::XMLElement* item = music ? music->FirstChildElement("item") : nullptr;
         item; item = item->NextSiblingElement("item"))
        titles.push_back(item->Attribute("englishName") ? item->Attribute("englishName") : "");
    return titles;
}

// Fixture for both ways of importing, the command line and the song selection, with helpers that
// find songs on screen and notes in the log.
class ImportSong : public TilefallProgram {
  protected:
    // tilefall --import-song FILE with `extra` options; its exit status.
    int importFromCommandLine(const std::string& file, std::vector<std::string> extra = {},
                              std::string* output = nullptr) const {
        // The options are written out here instead of taken from `headless`, as an import is a run
        // of its own and not a game. `extra` goes last, for options such as `--track` or `--name`.
        std::vector<std::string> args = {TILEFALL_BINARY,      "--import-song", file,
                                         "--data-dir",         dataDir(),       "--assets",
                                         TILEFALL_TEST_RES_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        return ChildProcess::run(args, "", {}, stderrFile(), output);
    }
    // From the menu, the song selection settled on its rows.
    static std::optional<JsonValue> openSongs(ChildProcess& child) {
        // Gives nothing when the menu does not come or its button cannot be tapped, so callers
        // need to check only the result.
        std::optional<JsonValue> menu = waitForScene(child, "CMainMenu");
        if (!menu || !tapOn(child, BoardLook::withImage(*menu, "setBtn1.png"), 120))
            return std::nullopt;
        return look(child);
    }
    // A finger drags the list up a few times, as far as its last rows.
    static std::optional<JsonValue> scrollToEnd(ChildProcess& child) {
        // Each drag goes from 150 to 600 in steps of 150, as a finger would move, and the wait
        // lets the list come to rest before it is touched again.
        for (int drag = 0; drag < 3; ++drag) {
            for (const char* line : {"down 240 150", "move 240 300", "move 240 450", "move 240 600",
                                     "up 240 600", "wait 40"})
                if (!child.writeLine(line)) return std::nullopt;
        }
        return look(child);
    }
    // The row of the song selection that shows `title`, or none.
    static const JsonValue* rowTitled(const JsonValue& screen, const std::string& title) {
        // Any label in the row will do, so this also finds a row by the question it shows in place
        // of its title. The cell belongs to `screen` and is valid as long as that look is kept.
        for (const JsonValue* cell : BoardLook::all(screen, "TableViewCell")) {
            if (BoardLook::withText(*cell, title, "Label")) return cell;
        }
        return nullptr;
    }
    static std::vector<std::string> notesIn(const std::string& text) {
        std::vector<std::string> notes;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            // "note music/C4.mp3 at 1234.567890": the file, without the time it started.
            if (line.rfind(kNoteLine, 0) == 0) {
                // The prefix is cut off and the rest kept up to its first space: the example above
                // becomes `music/C4.mp3`. Times differ from run to run and would spoil a
                // comparison.
                const std::string note = line.substr(strlen(kNoteLine));
                notes.push_back(note.substr(0, note.find(' ')));
            }
        return notes;
    }
};

// Goes the whole way of a song: import, choice in one run of the game, and play in the next, which
// learns of the choice from the data folder alone.
TEST_F(ImportSong, AnImportedSongIsChosenAndPlayedTapByTapAfterARestart) {
    const std::string file = dir.write("twinkle.mid", ExampleSong::bytes());
    std::string output;
    ASSERT_EQ(importFromCommandLine(file, {}, &output), 0) << stderrText();
    EXPECT_NE(output.find("imported \"Twinkle, Twinkle\""), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(std::string(TILEFALL_TEST_RES_DIR) + "/music/E3G3C4.mp3"))
        << "the shipped resources stay as they were";

    {
        // This game has to end before the next one starts on the same data folder, hence the block
        // around it.
        ChildProcess child = drive();
        std::optional<JsonValue> screen = openSongs(child);
        ASSERT_TRUE(screen) << stderrText();
        const JsonValue* row = rowTitled(*screen, ExampleSong::kTitle);
        ASSERT_TRUE(row) << "the song is listed with the file's own title";
        // The tag is the row's number: 0 is random play, 1 to 25 are the shipped songs, and 26 is
        // the first of the player's own.
        EXPECT_EQ((*row)["tag"].asNumber(), kFirstOwnRow) << "after the shipped songs";
        EXPECT_TRUE(BoardLook::withImage(*row, "sz_row_own.png"));
        ASSERT_TRUE(tapOn(child, row, 5));
        ASSERT_TRUE(child.writeLine("key back"));
        quit(child);
    }

    // Goes straight into a race without passing the song selection, so the song played is the one
    // chosen before the restart.
    ChildProcess child(headless({"--start", "classic:25", "--script", "-"}),
                       {{"TILEFALL_DEBUG", "1"}}, stderrFile());
    std::optional<JsonValue> screen = waitForScene(child, "CClassicNormal", kPatience);
    ASSERT_TRUE(screen) << stderrText();
    for (int tap = 0; tap < kRows; ++tap) {
        // Also stops when the scene changes. A race lost by a wrong tap then fails at the next
        // line at once instead of using up the whole wait.
        screen = waitUntil(
            child,
            [](const JsonValue& s) {
                return s["type"].asString() != "CClassicNormal" || BoardLook::nextBlackTile(s);
            },
            kPatience);
        ASSERT_TRUE(screen && (*screen)["type"].asString() == "CClassicNormal") << tap;
        // The tile cannot be null here: the scene is still the race, so the wait can have ended
        // only because a black tile was found.
        ASSERT_TRUE(tapAt(child, BoardLook::centre(*BoardLook::nextBlackTile(*screen))));
        ASSERT_TRUE(child.writeLine("wait 12"));
    }
    ASSERT_TRUE(waitForScene(child, "CGameFinishedScene", kPatience)) << stderrText();
    quit(child);

    // The chosen song repeats when it ends, so 25 taps play it once and start it again.
    std::vector<std::string> expected;
    const std::vector<std::string> tune = ExampleSong::notes();
    // Wraps round at the end of the tune: if it had 10 notes, taps 0, 10 and 20 would all expect
    // the first.
    for (int tap = 0; tap < kRows; ++tap) expected.push_back(tune[tap % tune.size()]);
    // The lists must agree in length and order, so a note too many, one left out or one played
    // twice fails as well.
    EXPECT_EQ(notesIn(stderrText()), expected);
}

TEST_F(ImportSong, AFileThatCannotBeASongExitsWithStatusTwoAndChangesNothing) {
    // A good import comes first, so that there is a list which the refused files could spoil.
    ASSERT_EQ(importFromCommandLine(dir.write("twinkle.mid", ExampleSong::bytes())), 0);
    const std::string list = fileText(fs::path(dataDir()) / "songs" / "musicList.xml");
    MidiWriter drums(0);
    // The last argument is the channel. Counted from 0, channel 9 is the one General MIDI keeps
    // for percussion, so the file is sound but has no melody.
    drums.track().note(0, 38, 100, 9);
    const std::string song = ExampleSong::bytes();
    const struct {
        const char* what;
        // A `std::string` and not a C string, because MIDI data contains zero bytes.
        std::string bytes;
        std::vector<std::string> extra;
        const char* says;
    } cases[] = {
        {"a text file", "<html>no song</html>", {}, "not a standard MIDI file"},
        {"a truncated file", song.substr(0, 40), {}, "truncated"},
        {"only drums", drums.bytes(), {}, "no notes to play"},
        {"a track it lacks", song, {"--track", "7"}, "no track 7"},
        {"a name with a slash", song, {"--name", "My/Song"}, "slash"},
        {"a name with a control character", song, {"--name", "Tab\there"}, "control character"},
    };
    for (const auto& c : cases) {
        // Status 2 stands for a file or option that cannot give a song; the test below expects 1
        // when the data folder is in use.
        EXPECT_EQ(importFromCommandLine(dir.write("bad.mid", c.bytes), c.extra), 2) << c.what;
        EXPECT_NE(stderrText().find(c.says), std::string::npos) << c.what << "\n" << stderrText();
        EXPECT_EQ(fileText(fs::path(dataDir()) / "songs" / "musicList.xml"), list) << c.what;
    }
}

TEST_F(ImportSong, TheCommandLineLeavesTheSongsOfARunningGameAlone) {
    const std::string file = dir.write("twinkle.mid", ExampleSong::bytes());
    ChildProcess child = drive();
    ASSERT_TRUE(waitForScene(child, "CMainMenu")) << stderrText();
    // The file itself is good, and the running game is the reason for the refusal.
    EXPECT_EQ(importFromCommandLine(file), 1);
    EXPECT_NE(stderrText().find("import the song from its song selection"), std::string::npos)
        << stderrText();
    EXPECT_TRUE(listedTitles(dataDir()).empty());
    quit(child);
}

TEST_F(ImportSong, TheSongSelectionImportsTypedAndDroppedFilesAndRemovesASong) {
    // The folder name contains a space, so the typed path has to arrive whole.
    const std::string typed = dir.write("my tunes/twinkle.mid", ExampleSong::bytes());
    MidiWriter scale(1);
    // The track's name is the title under which the song is listed below.
    scale.track().name("Dropped Scale");
    scale.track().note(0, 60, 400).note(480, 62, 400).note(960, 64, 400);
    const std::string dropped = dir.write("scale.mid", scale.bytes());
    {
        ChildProcess child = drive();
        std::optional<JsonValue> screen = openSongs(child);
        ASSERT_TRUE(screen) << stderrText();
        ASSERT_TRUE(tapOn(child, BoardLook::withImage(*screen, "sz_bt_4.png"), 2));
        // The erase key takes back what was typed, and does not close the panel.
        for (const std::string& line :
             {"type " + typed + "x", std::string("key erase"), std::string("key enter")})
            ASSERT_TRUE(child.writeLine(line));
        // The import runs beside the game, which goes on meanwhile.
        screen = look(child);
        // Looked at right after the enter key, while the import is still under way.
        ASSERT_TRUE(screen);
        EXPECT_TRUE(BoardLook::withText(*screen, "Adding the song…", "Label"));
        // Nothing is tapped meanwhile: the row has to appear by itself once the import is done.
        screen = waitUntil(
            child, [](const JsonValue& s) { return rowTitled(s, ExampleSong::kTitle); }, kPatience);
        ASSERT_TRUE(screen) << stderrText();
        EXPECT_TRUE(BoardLook::withText(*screen, "Added: Twinkle, Twinkle", "Label"));

        ASSERT_TRUE(child.writeLine("drop " + dropped));
        screen = waitUntil(
            child, [](const JsonValue& s) { return rowTitled(s, "Dropped Scale"); }, kPatience);
        ASSERT_TRUE(screen) << stderrText();
        const JsonValue* row = rowTitled(*screen, ExampleSong::kTitle);
        ASSERT_TRUE(row);
        const JsonValue* cross = BoardLook::withImage(*row, "sz_bt_3.png");
        ASSERT_TRUE(cross);
        // Kept as text because `cross` points into the look held by `screen`, which the next look
        // replaces. The second touch has to hit the same spot.
        const std::string tapCross = tapLine(*cross);
        ASSERT_TRUE(child.writeLine(tapCross) && child.writeLine("wait 5"));
        screen = look(child);
        ASSERT_TRUE(screen && rowTitled(*screen, "Tap × again to remove"))
            << "the first touch asks";
        // The second touch, on the same cross, confirms and removes the song.
        ASSERT_TRUE(child.writeLine(tapCross) && child.writeLine("wait 5"));
        screen = look(child);
        ASSERT_TRUE(screen);
        EXPECT_FALSE(rowTitled(*screen, ExampleSong::kTitle)) << "removed";
        EXPECT_TRUE(rowTitled(*screen, "Dropped Scale"));
        quit(child);
    }
    // Read after the game has ended, so this is what the removal left on disk.
    EXPECT_EQ(listedTitles(dataDir()), std::vector<std::string>{"Dropped Scale"});
    ChildProcess child = drive();
    std::optional<JsonValue> screen = openSongs(child);
    ASSERT_TRUE(screen);
    screen = scrollToEnd(child);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(rowTitled(*screen, ExampleSong::kTitle));
    const JsonValue* row = rowTitled(*screen, "Dropped Scale");
    ASSERT_TRUE(row) << "the song survives a restart";
    // The song was second among the player's own, at row 27, and moves up to 26 now that the first
    // is gone.
    EXPECT_EQ((*row)["tag"].asNumber(), kFirstOwnRow);
    quit(child);
}

TEST_F(ImportSong, AnImportKilledHalfWayLeavesNoHalfSong) {
    // Many chords the shipped notes lack: rendering them takes the import a while.
    MidiWriter many(0);
    MidiWriter::Track& track = many.track();
    // The lower key runs through 40 to 69 while the upper one rises from 72 to 79 every 30 chords,
    // so all 240 pairs differ: chord 31 is 41 with 73. No chord can reuse the notes made for
    // another.
    for (int i = 0; i < 240; ++i) {
        track.note(480 * i, 40 + i % 30, 400).note(480 * i, 72 + i / 30, 400);
    }
    const std::string file = dir.write("chords.mid", many.bytes());
    // Started without waiting for its end, unlike the other imports, so that it can be killed
    // while at work.
    ChildProcess import({TILEFALL_BINARY, "--import-song", file, "--data-dir", dataDir(),
                         "--assets", TILEFALL_TEST_RES_DIR},
                        {}, stderrFile());
    ASSERT_TRUE(import.started());
    // Killed once it has written its first notes.
    const fs::path notes = fs::path(dataDir()) / "songs" / "music";
    // Polls for up to 1000 sleeps of 10 ms, about ten seconds. With the error code a folder that
    // does not exist yet counts as empty instead of throwing.
    for (int wait = 0; wait < 1000; ++wait) {
        std::error_code ec;
        if (fs::directory_iterator(notes, ec) != fs::directory_iterator()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    import.killNow();
    const std::vector<std::string> titles = listedTitles(dataDir());
    EXPECT_TRUE(titles.empty()) << "killed before its song was listed";

    // The game starts as before; the next import finishes the song and sweeps the leftovers.
    ChildProcess child = drive();
    std::optional<JsonValue> screen = openSongs(child);
    ASSERT_TRUE(screen) << stderrText();
    // No row carries the picture of the player's own songs, so the notes left behind do not show
    // up as a song.
    EXPECT_FALSE(BoardLook::withImage(*screen, "sz_row_own.png"));
    quit(child);
    // The same import again, after the game has quit, because a running game would make it refuse.
    ASSERT_EQ(importFromCommandLine(file), 0) << stderrText();
    // This file's track has no name, so the title comes from the file name, `chords.mid`.
    EXPECT_EQ(listedTitles(dataDir()), std::vector<std::string>{"chords"});
    // Looks through all subfolders, so a partial file from either import would be found wherever
    // it lies.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(dataDir()) / "songs"))
        EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

}  // namespace
