#pragma once

#include <string>

namespace tf::app {

// Makes a standard MIDI file a song of the game, in the player's song folder (SongLibrary): its
// melody as steps (MelodySteps), and the notes and chords it needs that the shipped resources
// lack, rendered with the shipped note settings on the generator's piano (PianoNotes). The same
// file imported again replaces its song.
class SongImporter {
  public:
    struct Request {
        std::string file;
        // The title; empty: the file's own, else its file name.
        std::string name;
        // 0: the track with the most notes.
        int track = 0;
    };
    struct Result {
        std::string id;
        std::string name;
        int steps = 0;
        int notesRendered = 0;
    };
    enum class Status { Imported, BadInput, CannotWrite };

    static constexpr size_t kMaxNameBytes = 60;

    // Both folders end in '/'.
    SongImporter(std::string dataDir, std::string resourceDir);

    // On failure `error` says why in words for the player; nothing is listed then.
    Status import(const Request& request, Result& result, std::string& error) const;
    // False with a message for a title with slashes, control characters or broken UTF-8, or
    // one that is empty or too long.
    static bool checkName(const std::string& name, std::string& error);
    // The id of a song imported from these bytes: the same file always gets the same id.
    static std::string idOf(const std::string& bytes);

  private:
    std::string m_dataDir;
    std::string m_resourceDir;
};

}  // namespace tf::app
