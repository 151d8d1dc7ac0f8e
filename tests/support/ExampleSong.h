#pragma once

#include <string>
#include <vector>

#include "support/MidiWriter.h"

namespace tftest {

// "Twinkle, Twinkle" as a standard MIDI file of two tracks and drums: what the README shows a
// player importing (docs/twinkle.mid holds these bytes). It has a chord, a fast run, a rest, a
// tempo change and notes ended by note-ons of velocity 0, and a drum track with more notes
// than the tune.
struct ExampleSong {
    static constexpr const char* kTitle = "Twinkle, Twinkle";
    static constexpr const char* kDocsFile = "docs/twinkle.mid";

    static std::string bytes() {
        constexpr uint32_t q = 480;
        MidiWriter file(1, q);
        // 120 quarters a minute, 100 from the second phrase on.
        file.track().name(kTitle).tempo(0, 120).tempo(10 * q, 100);
        MidiWriter::Track& tune = file.track().runningStatus();
        uint32_t at = 0;
        const auto note = [&](int key, uint32_t length) {
            tune.on(at, 0, key).off(at + length - 40, 0, key, true);
            at += length;
        };
        // C C G G A A G, with a C major chord on the first beat.
        tune.on(0, 0, 52).on(0, 0, 55).off(q - 40, 0, 52, true).off(q - 40, 0, 55, true);
        for (int key : {60, 60, 67, 67, 69, 69}) note(key, q);
        note(67, 2 * q);
        // A quarter's silence and more: a rest.
        at += 2 * q;
        // F F E E, then a quick run D-E-D before the closing C.
        for (int key : {65, 65, 64, 64}) note(key, q);
        for (int key : {62, 64, 62}) note(key, q / 8);
        note(60, 2 * q);
        MidiWriter::Track& drums = file.track();
        for (uint32_t beat = 0; beat < 2 * (at / q); ++beat) drums.note(beat * q / 2, 42, 60, 9);
        return file.bytes();
    }

    // The note files a player hears tap by tap, after the silent lead-in.
    static std::vector<std::string> notes() {
        return {"music/E3G3C4.mp3", "music/C4.mp3", "music/G4.mp3", "music/G4.mp3",
                "music/A4.mp3",     "music/A4.mp3", "music/G4.mp3", "music/empty.mp3",
                "music/F4.mp3",     "music/F4.mp3", "music/E4.mp3", "music/E4.mp3",
                "music/D4.mp3",     "music/E4.mp3", "music/D4.mp3", "music/C4.mp3"};
    }
};

}  // namespace tftest
