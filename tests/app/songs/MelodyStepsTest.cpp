// MIDI files written byte by byte become the steps of a song: chords, fast runs as sub-steps,
// rests, the highest voice of the fullest track, drums left out, and every way a file may spell
// its notes and tempo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/songs/MelodySteps.h"
#include "app/songs/MidiReader.h"
#include "data/NoteName.h"
#include "support/MidiWriter.h"

namespace tf::app {
namespace {

using tftest::MidiWriter;

// 480 ticks a quarter note at the default 120 per minute: a quarter lasts half a second.
constexpr uint32_t kQuarter = 480;
constexpr int C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, C5 = 72;

MidiScore scoreOf(const std::string& bytes) {
    MidiScore score;
    std::string error;
    // EXPECT rather than ASSERT, since ASSERT needs a void function; after a failed read the
    // caller still gets the score as it stands.
    EXPECT_TRUE(MidiReader::read(std::vector<uint8_t>(bytes.begin(), bytes.end()), score, error))
        << error;
    return score;
}

// The steps as a dictionary reads: "key=notes" with a rest as "0", the lead-in left out.
std::string stepsOf(const std::string& bytes, int track = 0) {
    std::vector<SongStep> steps;
    std::string error;
    // A refusal comes back as text, so one string comparison covers both a song and an error.
    // Track 0 leaves the choice of track to make; 1 and up count the file's tracks in order.
    if (!MelodySteps::make(scoreOf(bytes), track, steps, error)) return "error: " + error;
    EXPECT_EQ(steps.front().key, "0");
    EXPECT_TRUE(steps.front().notes.empty());
    std::string text;
    for (size_t i = 1; i < steps.size(); ++i) {
        text += (text.empty() ? "" : " ") + steps[i].key + "=" +
                (steps[i].notes.empty() ? "0" : assetgen::NoteName::fileName(steps[i].notes));
    }
    return text;
}

std::string errorOf(const std::string& bytes) {
    MidiScore score;
    std::string error;
    EXPECT_FALSE(MidiReader::read(std::vector<uint8_t>(bytes.begin(), bytes.end()), score, error));
    EXPECT_FALSE(error.empty());
    return error;
}

// C4 D4 E4 F4, one a quarter, each held for most of it.
void scale(MidiWriter::Track& track, uint32_t from = 0) {
    int i = 0;
    // Starts fall at 0, 480, 960 and 1440 ticks past from, each note 440 long, so 40 ticks of
    // silence part the neighbours.
    for (int key : {C4, D4, E4, F4}) track.note(from + kQuarter * i++, key, kQuarter - 40);
}

TEST(MelodySteps, FormatZeroAndOneGiveTheSameSteps) {
    MidiWriter zero(0);
    scale(zero.track().tempo(0, 120));
    // Format 1 keeps the tempo in a track of its own, which the count of 2 below includes though
    // it has no notes.
    MidiWriter one(1);
    one.track().tempo(0, 120).name("Scale");
    scale(one.track());
    EXPECT_EQ(stepsOf(zero.bytes()), "1=C4 2=D4 3=E4 4=F4");
    EXPECT_EQ(stepsOf(one.bytes()), "1=C4 2=D4 3=E4 4=F4");
    EXPECT_EQ(scoreOf(one.bytes()).title, "Scale");
    EXPECT_EQ(scoreOf(one.bytes()).tracks, 2);
}

TEST(MelodySteps, TempoChangesMoveTheNotesInTime) {
    MidiWriter file(1);
    // Two quarters at 120, then 60 a minute: the later quarters last a second each.
    file.track().tempo(0, 120).tempo(2 * kQuarter, 60);
    scale(file.track());
    const MidiScore score = scoreOf(file.bytes());
    ASSERT_EQ(score.notes.size(), 4u);
    // The tempo changes at tick 960, exactly 1.0 s in, where the third note starts; the fourth is
    // 480 ticks later at the slower tempo, so at 2.0 s.
    const double starts[] = {0.0, 0.5, 1.0, 2.0};
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(score.notes[i].start, starts[i], 1e-6) << i;
    EXPECT_NEAR(score.notes[3].end - score.notes[3].start, (kQuarter - 40) / 480.0, 1e-6);
}

TEST(MelodySteps, RunningStatusAndVelocityZeroNoteOffsReadAsPlainNotes) {
    MidiWriter plain(0);
    scale(plain.track());
    MidiWriter terse(0);
    MidiWriter::Track& track = terse.track().runningStatus();
    int i = 0;
    for (int key : {C4, D4, E4, F4}) {
        // An off written as a note-on of velocity 0 shares its status byte with the notes, so
        // running status can leave that byte out from the second event on.
        track.on(kQuarter * i, 0, key).off(kQuarter * i + kQuarter - 40, 0, key, true);
        ++i;
    }
    // Guards the test itself: files of equal size would mean that running status was never
    // exercised.
    ASSERT_LT(terse.bytes().size(), plain.bytes().size()) << "status bytes were left out";
    const MidiScore a = scoreOf(plain.bytes()), b = scoreOf(terse.bytes());
    ASSERT_EQ(b.notes.size(), 4u);
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(b.notes[n].key, a.notes[n].key);
        EXPECT_NEAR(b.notes[n].end, a.notes[n].end, 1e-9) << "velocity 0 ends the note";
    }
}

TEST(MelodySteps, SystemMessagesAndOtherMetaEventsAreSkippedWithTheirTimeKept) {
    MidiWriter file(0);
    MidiWriter::Track& track = file.track().runningStatus();
    track.raw(0, std::string("\xf7\x02\x01\x02", 4));  // an escape first in the track
    track.raw(0, std::string("\xf0\x03\x7e\x7f\xf7", 5));
    track.raw(10, std::string("\xff\x01\x04text", 7));
    track.raw(10, std::string("\xff\x51\x02\x01\x02", 5));  // a tempo of the wrong length
    // The first note is due at tick 480, or 0.5 s. A reader that lost the time before a skipped
    // event, or took the two-byte tempo for a real one, would place it elsewhere.
    scale(track, kQuarter);
    const MidiScore score = scoreOf(file.bytes());
    ASSERT_EQ(score.notes.size(), 4u);
    EXPECT_NEAR(score.notes[0].start, 0.5, 1e-6);
    EXPECT_EQ(stepsOf(file.bytes()), "1=C4 2=D4 3=E4 4=F4");
}

TEST(MelodySteps, ChordsFastRunsAndRestsTakeTheSongFormatsShapes) {
    struct Case {
        const char* what;
        void (*write)(MidiWriter::Track&);
        const char* steps;
    };
    const Case cases[] = {
        {"notes struck together are one chord step",
         [](MidiWriter::Track& t) {
             // G4 comes 5 ticks late, about 5 ms, and still belongs to the chord.
             t.note(0, C4, 400).note(0, E4, 400).note(5, G4, 400).note(kQuarter, D4, 400);
         },
         "1=C4E4G4 2=D4"},
        {"a run faster than taps folds into sub-steps",
         [](MidiWriter::Track& t) {
             // Sixteenths at 120 a minute: 0.125 s apart.
             int i = 0;
             // The first note of the run takes the number and the rest hang on it as 1_1 to 1_3,
             // so C5 is step 2, not 5.
             for (int key : {C4, D4, E4, F4}) t.note(120 * i++, key, 100);
             t.note(2 * kQuarter, C5, 400);
         },
         "1=C4 1_1=D4 1_2=E4 1_3=F4 2=C5"},
        {"a long silence is a rest step, a short one none",
         [](MidiWriter::Track& t) {
             // D4 ends at tick 880 and E4 starts at 1920: 1040 ticks, about 1.08 s, make the rest
             // step 3. The 80 ticks after C4 are too short for one.
             t.note(0, C4, 400).note(kQuarter, D4, 400).note(4 * kQuarter, E4, 400);
         },
         "1=C4 2=D4 3=0 4=E4"},
        {"accompaniment under a ringing melody note is left out",
         [](MidiWriter::Track& t) {
             // C5 rings to tick 1920, so the lower E4 and G4 struck under it are dropped, while
             // C4, struck with it, stays in its chord.
             t.note(0, C5, 4 * kQuarter).note(0, C4, 400);
             t.note(kQuarter, E4, 400).note(2 * kQuarter, G4, 400);
             t.note(4 * kQuarter, D4, 400);
         },
         "1=C4C5 2=D4"},
        {"keys beyond the piano move by octaves onto it",
         [](MidiWriter::Track& t) { t.note(0, 120, 400).note(kQuarter, 12, 400); }, "1=C8 2=C1"},
        {"a chord keeps its four highest notes",
         [](MidiWriter::Track& t) {
             // Six keys go in; 48 and 52, the lowest, fall out.
             for (int key : {48, 52, 55, 60, 64, 67}) t.note(0, key, 400);
         },
         "1=G3C4E4G4"},
    };
    for (const Case& c : cases) {
        MidiWriter file(0);
        c.write(file.track());
        EXPECT_EQ(stepsOf(file.bytes()), c.steps) << c.what;
    }
}

TEST(MelodySteps, TheMelodyComesFromTheFullestTrackOrTheOneNamedNeverTheDrums) {
    MidiWriter file(1);
    file.track().tempo(0, 120);
    scale(file.track());
    MidiWriter::Track& bass = file.track();
    bass.note(0, 36, 400).note(kQuarter, 43, 400);
    // The drums have the most notes of all, on channel 10.
    MidiWriter::Track& drums = file.track();
    // Channels count from 0 here, so 9 is channel 10. With 16 notes against the scale's 4, the
    // drums would win if they were not left out.
    for (int i = 0; i < 16; ++i) drums.note(120 * i, 38, 60, 9);
    const std::string bytes = file.bytes();
    EXPECT_EQ(stepsOf(bytes), "1=C4 2=D4 3=E4 4=F4");
    EXPECT_EQ(stepsOf(bytes, 3), "1=C2 2=G2");
    // Naming the drum track does not override the skip; a number past the last track gets its own
    // message.
    EXPECT_EQ(stepsOf(bytes, 4), "error: track 4 has no notes to play (drums are skipped)");
    EXPECT_EQ(stepsOf(bytes, 9), "error: there is no track 9 (the file has 4)");

    MidiWriter onlyDrums(0);
    onlyDrums.track().note(0, 38, 60, 9);
    EXPECT_EQ(stepsOf(onlyDrums.bytes()),
              "error: the file has no notes to play (drums on channel 10 are skipped)");
    MidiWriter silent(1);
    silent.track().tempo(0, 90).name("Nothing");
    EXPECT_EQ(stepsOf(silent.bytes()),
              "error: the file has no notes to play (drums on channel 10 are skipped)");
}

TEST(MelodySteps, ASongHoldsAtMost999Steps) {
    for (const int notes : {999, 1000}) {
        MidiWriter file(0);
        MidiWriter::Track& track = file.track();
        // Keys stay within 60 to 71, and gaps of 80 ticks make no rests, so each note is one step;
        // the lead-in does not count towards the 999.
        for (int i = 0; i < notes; ++i) track.note(kQuarter * i, C4 + i % 12, 400);
        const std::string steps = stepsOf(file.bytes());
        if (notes == 999) {
            EXPECT_NE(steps.find("999="), std::string::npos);
        } else {
            EXPECT_EQ(steps, "error: the melody is longer than a song can be (999 steps)");
        }
    }
}

TEST(MidiReader, RefusesWhatIsNotAWholeStandardMidiFile) {
    MidiWriter good(1);
    scale(good.track());
    const std::string bytes = good.bytes();
    std::string formatTwo = bytes;
    // The header is 14 bytes, with the format in bytes 8 and 9, high byte first.
    formatTwo[9] = 2;
    std::string longTrack = bytes;
    longTrack[21] = '\x7f';  // the track claims more bytes than the file has
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "Twinkle twinkle little star, how I wonder what you are"},
        {"header only", bytes.substr(0, 14)},
        {"cut in the middle of its track", bytes.substr(0, bytes.size() - 9)},
        {"a track without its end",
         bytes.substr(0, 14) + "MTrk" + MidiWriter::be32(4) + std::string("\x00\x90\x3c\x64")},
        {"a data byte with no status before it",
         bytes.substr(0, 14) + "MTrk" + MidiWriter::be32(7) +
             std::string("\x00\x3c\x64\x00\xff\x2f\x00", 7)},
        {"a track longer than the file", longTrack},
        {"format 2", formatTwo},
    };
    for (const auto& [what, input] : cases) {
        // errorOf makes the checks itself; the trace names the case when one of them fails.
        SCOPED_TRACE(what);
        errorOf(input);
    }
    EXPECT_EQ(errorOf("RIFF....WAVEfmt "), "not a standard MIDI file");
    EXPECT_EQ(errorOf(formatTwo), "MIDI format 2 is not supported (only 0 and 1)");
}

}  // namespace
}  // namespace tf::app
