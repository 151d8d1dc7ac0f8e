/*
 * Turns a score into numbered song steps in three passes. chooseTrack() picks the notes of one
 * track, melodyOnsets() groups them into chords and drops accompaniment, and make() walks the
 * onsets in time order, giving each a step or sub-step key and putting rests between. The caller's
 * steps are replaced only on success; a failure leaves them alone and fills `error`.
 */
#include "app/songs/MelodySteps.h"

#include <algorithm>
#include <map>

namespace tf::app {

namespace {

// The lowest and highest keys of a piano: notes beyond are moved by octaves into its range.
constexpr int kLowestKey = 21;
constexpr int kHighestKey = 108;

// Moving by whole octaves keeps the note's name: 19 becomes 31 and 110 becomes 98.
int onPiano(int key) {
    while (key < kLowestKey) key += 12;
    while (key > kHighestKey) key -= 12;
    return key;
}

struct Onset {
    double start;
    double end;             // when its highest note ends
    std::vector<int> keys;  // low to high, highest kept
};

// The notes of the chosen track, drums left out; 0 picks the fullest track.
bool chooseTrack(const MidiScore& score, int track, std::vector<ScoreNote>& notes,
                 std::string& error) {
    std::map<int, size_t> counts;
    for (const ScoreNote& note : score.notes)
        if (note.channel != MelodySteps::kDrumChannel) ++counts[note.track];
    if (track > 0) {
        if (track > score.tracks) {
            error = "there is no track " + std::to_string(track) + " (the file has " +
                    std::to_string(score.tracks) + ")";
            return false;
        }
        if (!counts.count(track)) {
            error = "track " + std::to_string(track) + " has no notes to play (drums are skipped)";
            return false;
        }
    } else {
        if (counts.empty()) {
            error = "the file has no notes to play (drums on channel 10 are skipped)";
            return false;
        }
        // The first of the fullest tracks.
        size_t most = 0;
        // The map goes by rising track number and only a larger count wins, so of tracks 2 and 5
        // with 40 notes each, 2 is taken.
        for (const auto& [number, count] : counts) {
            if (count > most) {
                most = count;
                track = number;
            }
        }
    }
    for (const ScoreNote& note : score.notes)
        if (note.track == track && note.channel != MelodySteps::kDrumChannel) notes.push_back(note);
    return true;
}

// The melody's onsets: notes struck together grouped, accompaniment under a ringing higher
// melody note left out.
std::vector<Onset> melodyOnsets(std::vector<ScoreNote> notes) {
    std::stable_sort(notes.begin(), notes.end(),
                     [](const ScoreNote& a, const ScoreNote& b) { return a.start < b.start; });
    std::vector<Onset> onsets;
    double ringsUntil = -1;
    int ringingKey = -1;
    for (size_t first = 0; first < notes.size();) {
        size_t past = first;
        // The window is measured from the group's first note, not from note to note: starts at 0,
        // 0.02 and 0.04 give a chord of two and a new onset at 0.04.
        while (past < notes.size() &&
               notes[past].start - notes[first].start <= MelodySteps::kChordWindow)
            ++past;
        const auto top =
            std::max_element(notes.begin() + long(first), notes.begin() + long(past),
                             [](const ScoreNote& a, const ScoreNote& b) { return a.key < b.key; });
        const double start = notes[first].start;
        // The window gives slack to notes that overlap a little: with key 72 ringing until 1.0,
        // key 60 is dropped at 0.5 but kept at 0.98. An equal or higher key is kept at any time.
        const bool underMelody =
            start < ringsUntil - MelodySteps::kChordWindow && top->key < ringingKey;
        if (!underMelody) {
            std::vector<int> keys;
            for (size_t i = first; i < past; ++i) keys.push_back(onPiano(notes[i].key));
            // Sorted after onPiano(), which can change the order and make two keys equal; unique
            // needs sorted input, and the trim below cuts from the low end.
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            if (keys.size() > MelodySteps::kMaxChordNotes)
                keys.erase(keys.begin(), keys.end() - long(MelodySteps::kMaxChordNotes));
            onsets.push_back(Onset{start, top->end, std::move(keys)});
            ringsUntil = top->end;
            ringingKey = top->key;
        }
        first = past;
    }
    return onsets;
}

}  // namespace

bool MelodySteps::make(const MidiScore& score, int track, std::vector<SongStep>& steps,
                       std::string& error) {
    std::vector<ScoreNote> notes;
    if (!chooseTrack(score, track, notes, error)) return false;
    const std::vector<Onset> onsets = melodyOnsets(std::move(notes));

    std::vector<SongStep> made{{"0", {}}};
    int step = 0;
    int sub = 0;
    const Onset* previous = nullptr;
    double silentFrom = 0;
    auto newStep = [&]() {
        if (++step > kMaxStep) return false;
        sub = 0;
        return true;
    };
    for (const Onset& onset : onsets) {
        bool ok = true;
        // Measured from the onset just before, so a fast run stays on one step: onsets at 0, 0.1
        // and 0.2 become "1", "1_1" and "1_2". After 999 sub-steps a new step begins.
        if (previous && onset.start - previous->start < kFastestTap && sub < kMaxStep) {
            ++sub;
        } else {
            // A rest takes a number of its own: when step 1 falls silent at 0.2, an onset at 1.0
            // gets "3" and the rest is "2". Silence before the first note makes no rest.
            if (previous && onset.start - silentFrom >= kRestGap) {
                ok = newStep();
                if (ok) made.push_back({std::to_string(step), {}});
            }
            ok = ok && newStep();
        }
        if (!ok) {
            error =
                "the melody is longer than a song can be (" + std::to_string(kMaxStep) + " steps)";
            return false;
        }
        made.push_back({std::to_string(step) + (sub ? "_" + std::to_string(sub) : ""), onset.keys});
        // The latest end so far is kept, since an earlier long note may outlast this one.
        silentFrom = std::max(silentFrom, onset.end);
        previous = &onset;
    }
    steps = std::move(made);
    return true;
}

}  // namespace tf::app
