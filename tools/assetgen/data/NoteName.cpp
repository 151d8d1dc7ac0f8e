/*
 * Converts note text to MIDI keys with parse() and turns keys back into file names with the
 * fileName() overloads, so a flat comes back as the sharp below it: "Bb3" parses to 58, and 58 is
 * named "As3".
 */
#include "NoteName.h"

#include <cctype>

namespace assetgen {

namespace {

constexpr int kLowestKey = 21;    // A0, the bottom of a piano
constexpr int kHighestKey = 108;  // C8, its top

}  // namespace

int NoteName::parse(const std::string& text) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kSemitone[letter - 'A'];
    size_t pos = 1;
    if (text[pos] == '#' || text[pos] == 's') {
        ++semitone;
        ++pos;
    } else if (text[pos] == 'b') {
        --semitone;
        ++pos;
    }
    // One digit must end the text, which refuses "C10"; for "C#" the length test fails first, so
    // nothing is read past the accidental.
    if (pos + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return -1;
    // MIDI octave 0 starts at key 12, hence the + 1: "F#5" is 12 * 6 + 6 = 78, and "Cb4" falls to
    // 59, the same key as "B3".
    const int key = 12 * (text[pos] - '0' + 1) + semitone;
    return isPianoKey(key) ? key : -1;
}

bool NoteName::isPianoKey(int midiKey) {
    return midiKey >= kLowestKey && midiKey <= kHighestKey;
}

std::string NoteName::fileName(int midiKey) {
    static const char* const kNames[12] = {"C",  "Cs", "D",  "Ds", "E",  "F",
                                           "Fs", "G",  "Gs", "A",  "As", "B"};
    return std::string(kNames[midiKey % 12]) + std::to_string(midiKey / 12 - 1);
}

std::string NoteName::fileName(const std::vector<int>& chord) {
    std::string name;
    for (int key : chord) name += fileName(key);
    return name;
}

}  // namespace assetgen
