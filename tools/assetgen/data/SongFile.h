#pragma once

#include <string>
#include <vector>

namespace assetgen {

// One tap of a song: its key in the note dictionary ("12", or "12_1" for a sub-step) and the
// notes it sounds together (none: a rest).
struct SongStep {
    std::string key;
    std::vector<int> notes;  // MIDI keys, low to high
};

// A song written by hand under assets/songs/, one file per song:
//
//   english Ode to Joy
//   chinese 欢乐颂
//   section A  E4 E4 F4 G4 | G4 F4 E4 D4 ...
//   order A A B A+12
//
// Every token of a section is one step; "E4/D4" adds a sub-step after the step (two quick notes
// on one beat), "C4+E4+G4" is a chord, "-" a rest, "|" only marks bars. The order plays sections
// by name, "+12"/"-12" transposed by semitones. Lines that start with blanks continue the line
// above.
class SongFile {
  public:
    // Reads one song; on failure `error` names the file and line.
    static bool load(const std::string& path, SongFile& song, std::string& error);
    // Every "*.txt" of a folder in file-name order: the order of the song list.
    static bool loadAll(const std::string& folder, std::vector<SongFile>& songs,
                        std::string& error);

    // Dictionary value of a step: a note file name, or "0" for a rest.
    static std::string valueOf(const SongStep& step);

    std::string id;  // file name without its order prefix ("03-twinkle.txt" gives "twinkle")
    std::string englishName;
    std::string chineseName;
    // In playing order. The first step is a silent lead-in: the player starts at the second key.
    std::vector<SongStep> steps;
};

}  // namespace assetgen
