// A player's MIDI file imported into a data folder of its own: what lands there, what is
// rendered, and that a bad file, a bad name, a damaged list or a cut-short import leaves the
// player's songs as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "app/songs/MelodySteps.h"
#include "app/songs/MidiReader.h"
#include "app/songs/SongImporter.h"
#include "app/songs/SongLibrary.h"
#include "sound/FluidRenderer.h"
#include "sound/PianoNotes.h"
#include "support/ExampleSong.h"
#include "support/MidiWriter.h"
#include "support/TempFolder.h"
#include "tools/sound/DecodedSound.h"

namespace tf::app {
namespace {

namespace fs = std::filesystem;
using tftest::ExampleSong;
using tftest::MidiWriter;

const std::string kRes = std::string(TILEFALL_TEST_RES_DIR) + "/";

std::string fileText(const fs::path& path) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under `folder` with its bytes.
std::map<std::string, std::string> contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With the error code a missing folder yields no entries instead of an exception. Comparing
    // two maps of the same folder shows files added, removed or changed.
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file()) files[entry.path().string()] = fileText(entry.path());
    return files;
}

class SongImport : public ::testing::Test {
  protected:
    SongImporter::Status import(const std::string& bytes, const std::string& name,
                                std::string& error, SongImporter::Result* made = nullptr) {
        // The input is written outside the data folder, so it does not show up in
        // contents(data.path()). Its path is the same for each call, so the file name tells no two
        // songs apart.
        const std::string file = input.write("song.mid", bytes);
        SongImporter::Result result;
        const SongImporter::Status status =
            SongImporter(data.path(), kRes).import({file, name, 0}, result, error);
        // The result is passed on whatever the status, so check the status before using it.
        if (made) *made = result;
        return status;
    }
    std::vector<SongLibrary::Entry> listed() const {
        std::vector<SongLibrary::Entry> entries;
        std::string error;
        // Read through a new SongLibrary, so the answer comes from what is on disk, not from an
        // object the test used before.
        EXPECT_TRUE(SongLibrary(data.path()).entries(entries, error)) << error;
        return entries;
    }
    std::string songFolder() const { return data.path() + "songs/"; }

    tftest::TempFolder data;
    tftest::TempFolder input;
};

TEST(ExampleSong, TheReadmesFileIsTheWritersAndGivesItsSteps) {
    const std::string bytes = ExampleSong::bytes();
    const fs::path docs = fs::path(TILEFALL_SOURCE_DIR) / ExampleSong::kDocsFile;
    // A mismatch leaves the writer's file in the temp folder for comparison or copying; the
    // failure is not fatal, so the steps are still checked against the writer's bytes.
    if (fileText(docs) != bytes) {
        const fs::path fresh = fs::temp_directory_path() / "twinkle.mid";
        std::ofstream(fresh, std::ios::binary) << bytes;
        ADD_FAILURE() << docs << " is not what the writer makes; the writer's file is " << fresh;
    }
    MidiScore score;
    std::vector<SongStep> steps;
    std::string error;
    ASSERT_TRUE(MidiReader::read(std::vector<uint8_t>(bytes.begin(), bytes.end()), score, error));
    EXPECT_EQ(score.title, ExampleSong::kTitle);
    ASSERT_TRUE(MelodySteps::make(score, 0, steps, error)) << error;
    std::vector<std::string> keys, notes;
    // Step 0 is the lead-in and has no place in the expected lists; a step without notes, a rest,
    // plays music/empty.mp3.
    for (size_t i = 1; i < steps.size(); ++i) {
        keys.push_back(steps[i].key);
        notes.push_back("music/" +
                        (steps[i].notes.empty() ? "empty" : SongLibrary::valueOf(steps[i])) +
                        ".mp3");
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                              "11", "12", "13", "13_1", "13_2", "13_3"}));
    EXPECT_EQ(notes, ExampleSong::notes());
}

TEST_F(SongImport, ListsTheSongAndRendersOnlyTheNotesNotShipped) {
    SongImporter::Result made;
    std::string error;
    ASSERT_EQ(import(ExampleSong::bytes(), "", error, &made), SongImporter::Status::Imported)
        << error;
    EXPECT_EQ(made.name, ExampleSong::kTitle);
    const std::vector<SongLibrary::Entry> entries = listed();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, made.id);
    EXPECT_EQ(entries[0].name, ExampleSong::kTitle);
    EXPECT_TRUE(fs::is_regular_file(songFolder() + entries[0].file));

    std::set<std::string> rendered;
    for (const auto& [path, bytes] : contents(songFolder() + "music/"))
        rendered.insert(fs::path(path).filename().string());
    std::set<std::string> expected;
    // Expected is what the example plays and the resource folder lacks. Sets fold repeats, so a
    // note played several times counts as one rendered file.
    for (const std::string& note : ExampleSong::notes())
        if (!fs::exists(kRes + note)) expected.insert(fs::path(note).filename().string());
    // Without a missing note both sets could be empty and the comparison would prove nothing.
    EXPECT_FALSE(expected.empty()) << "the chord of the first beat is no shipped sound";
    EXPECT_EQ(rendered, expected);
    EXPECT_EQ(made.notesRendered, static_cast<int>(expected.size()));
}

TEST_F(SongImport, RendersWithTheShippedSettingsOnTheSamePiano) {
    // A shipped note made again the importer's way is the very same file.
    std::ifstream in(kRes + assetgen::PianoNotes::kShippedSettings);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    assetgen::PianoNotes piano;
    std::string error;
    ASSERT_TRUE(piano.parse(line, error)) << error;
    assetgen::FluidRenderer renderer;
    ASSERT_TRUE(renderer.load(error)) << error;
    const std::vector<uint8_t> made = piano.encode(piano.render(renderer, {60}));
    const std::string shipped = fileText(kRes + "music/C4.mp3");
    const tftest::DecodedSound mine = tftest::DecodedSound::fromMp3(made);
    const tftest::DecodedSound theirs =
        tftest::DecodedSound::fromMp3(std::vector<uint8_t>(shipped.begin(), shipped.end()));
    ASSERT_TRUE(mine.ok && theirs.ok);
    // Equal lengths let one index range serve both sounds in the loop below.
    ASSERT_EQ(mine.samples.size(), theirs.samples.size());
    // Two renders of a note may start a few samples apart, where the piano's silent lead-in is
    // cut, and encoding rounds them apart a little: the sound is the same.
    double nearest = 1;
    // Tries 65 offsets and keeps the best match. i stays 32 samples from both ends, so i + shift
    // is between 0 and size - 1 even at -32 and 32.
    for (long shift = -32; shift <= 32; ++shift) {
        double apart = 0, loud = 0;
        for (size_t i = 32; i + 32 < theirs.samples.size(); ++i) {
            apart += std::pow(mine.samples[size_t(long(i) + shift)] - theirs.samples[i], 2);
            loud += std::pow(theirs.samples[i], 2);
        }
        // The size of the difference relative to the shipped sound: 0 is identical, and the limit
        // of 0.02 is two percent. If the shipped samples were all silent, the division would give
        // infinity or NaN, std::min would keep 1 and the test would fail.
        nearest = std::min(nearest, std::sqrt(apart / loud));
    }
    EXPECT_LT(nearest, 0.02);
}

TEST_F(SongImport, TheSameFileAgainReplacesItsSong) {
    std::string error;
    SongImporter::Result first, second;
    ASSERT_EQ(import(ExampleSong::bytes(), "First", error, &first), SongImporter::Status::Imported);
    MidiWriter other(0);
    other.track().note(0, 72, 400).note(480, 74, 400);
    // The second song stands between the two imports of the first: had the repeat been removed and
    // appended, "Again" would come last, not first.
    ASSERT_EQ(import(other.bytes(), "Other", error), SongImporter::Status::Imported);
    ASSERT_EQ(import(ExampleSong::bytes(), "Again", error, &second),
              SongImporter::Status::Imported);
    // The two imports were given different names, so the id cannot depend on the name.
    EXPECT_EQ(second.id, first.id);
    const std::vector<SongLibrary::Entry> entries = listed();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Again") << "it keeps its place in the list";
    EXPECT_EQ(entries[1].name, "Other");
}

TEST_F(SongImport, BadFilesAndNamesChangeNothing) {
    std::string error;
    ASSERT_EQ(import(ExampleSong::bytes(), "", error), SongImporter::Status::Imported);
    // A song is already there, so the snapshot holds a list, a dictionary and notes that a failed
    // import could harm.
    const auto before = contents(data.path());

    MidiWriter drumsOnly(0);
    drumsOnly.track().note(0, 38, 100, 9);
    MidiWriter tooLong(0);
    MidiWriter::Track& notes = tooLong.track();
    for (int i = 0; i < 1200; ++i) notes.note(480 * i, 60 + i % 5, 400);
    const std::string song = ExampleSong::bytes();
    const struct {
        const char* what;
        std::string bytes;
        std::string name;
    } cases[] = {
        {"not MIDI", "just some text, no music", ""},
        {"truncated", song.substr(0, song.size() / 2), ""},
        {"no notes but drums", drumsOnly.bytes(), ""},
        {"too long", tooLong.bytes(), ""},
        {"a name with a slash", song, "../../etc/passwd"},
        {"a name with a backslash", song, "a\\b"},
        {"a name with a control character", song, "Bell\a"},
        {"a name of blanks", song, "   "},
        {"a name of broken UTF-8", song, "caf\xc3"},
        {"a name too long", song, std::string(61, 'x')},
    };
    for (const auto& c : cases) {
        // Cleared so that a message left from the case before cannot satisfy the check that this
        // one reports its own.
        error.clear();
        EXPECT_EQ(import(c.bytes, c.name, error), SongImporter::Status::BadInput) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(contents(data.path()), before) << c.what;
    }
    SongImporter::Result result;
    // Calls the importer directly, since import() would first write the file that has to be
    // missing here.
    EXPECT_EQ(
        SongImporter(data.path(), kRes).import({input.path() + "none.mid", "", 0}, result, error),
        SongImporter::Status::BadInput);
    EXPECT_EQ(contents(data.path()), before);
}

TEST_F(SongImport, ACutShortImportLeavesOnlyLeftoversTheNextChangeSweeps) {
    std::string error;
    ASSERT_EQ(import(ExampleSong::bytes(), "", error), SongImporter::Status::Imported);
    const std::vector<SongLibrary::Entry> before = listed();
    // What an import killed half way leaves: notes and a dictionary, a list never renamed.
    data.write("songs/music/Cs7.mp3", "ID3");
    data.write("songs/mid_0123456789abcdef.plist", "<plist/>");
    data.write("songs/musicList.xml.part", "<music><item id=\"half\"/>");
    // Leftovers must not count: the list is read from musicList.xml, not from the folder or the
    // .part file.
    ASSERT_EQ(listed().size(), before.size());

    MidiWriter other(0);
    other.track().note(0, 72, 400);
    // This import alone must do the sweeping; the test calls no sweep() itself.
    ASSERT_EQ(import(other.bytes(), "Other", error), SongImporter::Status::Imported) << error;
    EXPECT_FALSE(fs::exists(songFolder() + "music/Cs7.mp3"));
    EXPECT_FALSE(fs::exists(songFolder() + "mid_0123456789abcdef.plist"));
    EXPECT_FALSE(fs::exists(songFolder() + "musicList.xml.part"));
    EXPECT_EQ(listed().size(), 2u);
}

TEST_F(SongImport, RemovingASongKeepsTheNotesOthersStillPlay) {
    std::string error;
    SongImporter::Result twinkle, chord;
    ASSERT_EQ(import(ExampleSong::bytes(), "", error, &twinkle), SongImporter::Status::Imported);
    // The same unshipped chord as the example's first beat.
    MidiWriter other(0);
    // Keys 52, 55 and 60 are E3, G3 and C4, which name the file E3G3C4.mp3 checked below.
    other.track().note(0, 52, 400).note(0, 55, 400).note(0, 60, 400).note(480, 72, 400);
    ASSERT_EQ(import(other.bytes(), "Chord", error, &chord), SongImporter::Status::Imported);
    EXPECT_EQ(chord.notesRendered, 0) << "the first song's chord is used again";

    SongLibrary library(data.path());
    ASSERT_TRUE(library.remove(twinkle.id, error)) << error;
    // remove() takes the song off the list; sweep() then deletes files that no listed song uses,
    // so the shared chord stays until its second user is gone too.
    library.sweep();
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_TRUE(fs::exists(songFolder() + "music/E3G3C4.mp3"));
    EXPECT_FALSE(fs::exists(songFolder() + twinkle.id + ".plist"));
    ASSERT_TRUE(library.remove(chord.id, error));
    library.sweep();
    EXPECT_FALSE(fs::exists(songFolder() + "music/E3G3C4.mp3"));
    EXPECT_FALSE(library.remove(chord.id, error)) << "it is gone already";
}

TEST_F(SongImport, ADamagedListIsNeitherOverwrittenNorSwept) {
    std::string error;
    ASSERT_EQ(import(ExampleSong::bytes(), "", error), SongImporter::Status::Imported);
    // The list breaks off inside a tag and cannot be read, so nothing tells which files are still
    // in use; a sweep that took it for empty would delete the player's songs.
    data.write("songs/musicList.xml", "<music><item id=");
    const auto before = contents(data.path());
    MidiWriter other(0);
    other.track().note(0, 72, 400);
    // CannotWrite, not BadInput: the MIDI file is fine and the trouble lies with the stored list.
    EXPECT_EQ(import(other.bytes(), "Other", error), SongImporter::Status::CannotWrite);
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    SongLibrary(data.path()).sweep();
    EXPECT_EQ(contents(data.path()), before);
}

}  // namespace
}  // namespace tf::app
