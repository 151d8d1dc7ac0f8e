// Song files and note names: what the player hears on each tap comes from here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/NoteName.h"
#include "data/SongFile.h"
#include "support/TempFolder.h"

namespace {

using assetgen::NoteName;
using assetgen::SongFile;

std::vector<std::string> keysOf(const SongFile& song) {
    std::vector<std::string> keys;
    for (const auto& step : song.steps) keys.push_back(step.key);
    return keys;
}

// Gives each step's value as text: "0" for a rest, a file name such as "Fs4" for a note, and
// joined names for a chord.
std::vector<std::string> valuesOf(const SongFile& song) {
    std::vector<std::string> values;
    for (const auto& step : song.steps) values.push_back(SongFile::valueOf(step));
    return values;
}

TEST(NoteNameTest, ParsesPianoNamesAndRejectsEverythingElse) {
    // Keys count semitones with C4 at 60, so A4 is 60 + 9 = 69. The octave number belongs to the
    // letter, before the accidental is applied: Cb4 is 60 - 1 = 59, not a note of octave 3 by
    // name. Valid keys run from 21 to 108; G#0 would be 20 and C#8 would be 109, so both give -1.
    // The whole text must match, which is why "E4 " with its trailing space is refused.
    const struct {
        const char* text;
        int key;
    } cases[] = {
        {"C4", 60},  {"A4", 69},  {"F#5", 78}, {"Fs5", 78}, {"Bb3", 58}, {"Cb4", 59},
        {"A0", 21},  {"C8", 108}, {"c4", 60},  {"G#0", -1},  // below the piano
        {"C#8", -1},                                         // above it
        {"H4", -1},  {"C", -1},   {"C44", -1}, {"C#", -1},  {"", -1},    {"E4 ", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(NoteName::parse(c.text), c.key) << c.text;
}

TEST(NoteNameTest, FileNamesUseSharpsAndRoundTrip) {
    EXPECT_EQ(NoteName::fileName(61), "Cs4");
    EXPECT_EQ(NoteName::fileName(21), "A0");
    // A chord's name is its notes' names joined with no separator.
    EXPECT_EQ(NoteName::fileName(std::vector<int>{48, 64, 67}), "C3E4G4");
    // Covers the full range that parse() accepts. Names are written with "s" for a sharp, so
    // parse() has to read that spelling as well as "#".
    for (int key = 21; key <= 108; ++key)
        EXPECT_EQ(NoteName::parse(NoteName::fileName(key)), key) << key;
}

TEST(SongFileTest, OrderPlaysSectionsWithTranspositionSubStepsChordsAndRests) {
    tftest::TempFolder folder;
    // Section A has four steps: "/" starts a sub-step inside a step, "+" joins a chord, "-" is a
    // rest, and "|" adds no step. Section B has two. The indented last line continues the order,
    // so the song is A, B, A an octave up and A a semitone down: 4 + 2 + 4 + 4 = 14 steps.
    const std::string path = folder.write("07-little-tune.txt",
                                          "# a comment\n"
                                          "english Little Tune\n"
                                          "chinese 小曲\n"
                                          "section A  C4 E4/F#4 | C3+G3+E3 -\n"
                                          "section B  D4 -/G4\n"
                                          "order A B\n"
                                          "      A+12 A-1\n");
    SongFile song;
    std::string error;
    ASSERT_TRUE(SongFile::load(path, song, error)) << error;
    // The id comes from the file name, not from the English title: the leading number and the
    // extension are dropped and "-" becomes "_".
    EXPECT_EQ(song.id, "little_tune");
    EXPECT_EQ(song.englishName, "Little Tune");
    EXPECT_EQ(song.chineseName, "小曲");
    // The first key is the silent lead-in the game never plays.
    EXPECT_EQ(keysOf(song),
              (std::vector<std::string>{"0", "1", "2", "2_1", "3", "4", "5", "6", "6_1", "7", "8",
                                        "8_1", "9", "10", "11", "12", "12_1", "13", "14"}));
    // Chord notes come out from low to high however they were written, so C3+G3+E3 gives "C3E3G3"
    // and one chord has one file name. Transposing by -1 turns it into "B2Ds3Fs3", while rests
    // stay "0".
    EXPECT_EQ(valuesOf(song), (std::vector<std::string>{"0", "C4", "E4", "Fs4", "C3E3G3", "0", "D4",
                                                        "0", "G4", "C5", "E5", "Fs5", "C4E4G4", "0",
                                                        "B3", "Ds4", "F4", "B2Ds3Fs3", "0"}));
}

// Each text breaks one rule. The C8 case is valid as written and fails only through the order: 108
// + 1 leaves the piano, and the message names the note as the section spells it. A section holding
// only "|" has no steps, because a bar line is not one.
TEST(SongFileTest, BrokenSongsNameTheirFault) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"english A\nchinese B\nsection A C4\norder A Z\n", "no section 'Z'"},
        {"english A\nchinese B\nsection A C4 X9\norder A\n", "bad note 'X9'"},
        {"english A\nchinese B\nsection A C8\norder A+1\n", "bad note 'C8'"},
        {"english A\nchinese B\nsection A C4\nsection A D4\norder A\n", "new name"},
        {"english A\nchinese B\nsection A |\norder A\n", "has no steps"},
        {"english A\nsection A C4\norder A\n", "needs 'english', 'chinese' and 'order'"},
        {"english A\nchinese B\ntempo 120\n", "unknown keyword 'tempo'"},
        {"english A\nchinese B\nsection A C4\norder A+x\n", "bad transposition"},
    };
    for (const auto& c : cases) {
        tftest::TempFolder folder;
        SongFile song;
        std::string error;
        EXPECT_FALSE(SongFile::load(folder.write("song.txt", c.text), song, error)) << c.text;
        // Looks for a part of the message, so the wording around it may change freely.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SongFileTest, KeysStayWithinThreeDigits) {
    // One pass makes 500 steps, which is allowed; playing the section twice makes 1000, one more
    // than fits. Keys are sorted as text padded to three digits, so "1000" would land between
    // "100" and "101" and be played out of place.
    std::string steps;
    for (int i = 0; i < 500; ++i) steps += " C4";
    tftest::TempFolder folder;
    SongFile song;
    std::string error;
    EXPECT_TRUE(SongFile::load(
        folder.write("a.txt", "english A\nchinese B\nsection A" + steps + "\norder A\n"), song,
        error));
    EXPECT_FALSE(SongFile::load(
        folder.write("b.txt", "english A\nchinese B\nsection A" + steps + "\norder A A\n"), song,
        error));
    EXPECT_NE(error.find("more than 999 steps"), std::string::npos) << error;
}

TEST(SongFileTest, FolderLoadsInFileOrderAndRejectsRepeatedIds) {
    tftest::TempFolder folder;
    const std::string song = "english A\nchinese B\nsection A C4 D4\norder A\n";
    // Written in reverse order, so the result shows sorting by file name and not by creation. The
    // notes.md file must be skipped, not reported as a broken song.
    folder.write("songs/02-second.txt", song);
    folder.write("songs/01-first.txt", song);
    folder.write("songs/notes.md", "not a song");
    std::vector<SongFile> songs;
    std::string error;
    ASSERT_TRUE(SongFile::loadAll(folder.path() + "songs", songs, error)) << error;
    // Stops the test before the indexing below if the count is wrong.
    ASSERT_EQ(songs.size(), 2u);
    EXPECT_EQ(songs[0].id, "first");
    EXPECT_EQ(songs[1].id, "second");

    // The number in front is not part of the id, so 03-first.txt yields "first" again and clashes
    // with 01-first.txt.
    folder.write("songs/03-first.txt", song);
    EXPECT_FALSE(SongFile::loadAll(folder.path() + "songs", songs, error));
    EXPECT_NE(error.find("'first' is used twice"), std::string::npos) << error;
}

}  // namespace
