#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/songs/MelodySteps.h"

namespace tf::app {

// The songs a player imported, in their folder of the data folder (CMusicManager reads them
// from there): the song list, a note dictionary per song and the note files they add. A
// change is whole or not at all: files are written beside their final name and renamed, and
// the song list, renamed last, is what makes a song exist, so an import cut short leaves
// only leftovers that the next change sweeps away.
class SongLibrary {
  public:
    struct Entry {
        std::string id;
        std::string file;  // the note dictionary, a plain name in the folder
        std::string name;
    };

    // `dataDir` ends in '/'.
    explicit SongLibrary(std::string dataDir);

    // Ends in '/'.
    const std::string& folder() const { return m_folder; }
    // The songs in list order (none without a list). False, with a message, when the list
    // cannot be read: then nothing is changed or swept, so no song is lost to a damaged list.
    bool entries(std::vector<Entry>& entries, std::string& error) const;
    bool hasNote(const std::string& file) const;
    // `file` is "music/NAME.mp3".
    bool writeNote(const std::string& file, const std::vector<uint8_t>& bytes, std::string& error);
    // Adds the song, or replaces the one with that id where it stands in the list.
    bool add(const Entry& entry, const std::vector<SongStep>& steps, std::string& error);
    // False when no such song is listed or the list cannot be written.
    bool remove(const std::string& id, std::string& error);
    // Deletes what no listed song needs: unlisted dictionaries, unused note files, leftovers of
    // changes cut short.
    void sweep() const;

    // The note file of a step's value in a dictionary ("0" for a rest).
    static std::string valueOf(const SongStep& step);

  private:
    bool writeList(const std::vector<Entry>& entries, std::string& error) const;
    bool writeFile(const std::string& path, const std::string& bytes, std::string& error) const;

    std::string m_folder;
};

}  // namespace tf::app
