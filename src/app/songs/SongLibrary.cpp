/*
 * Keeps imported songs on disk as an XML list, one property list of steps per song, and note files
 * under music/. Changes go through writeFile(), and add() writes the dictionary before the list
 * that refers to it. remove() only rewrites the list; the song's files stay until sweep() reads
 * the list and dictionaries back and deletes whatever they don't mention. The names built when
 * writing and when sweeping must therefore agree exactly.
 */
#include "app/songs/SongLibrary.h"

#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "data/NoteName.h"
#include "data/PlistWriter.h"
#include "game/sound/CMusicManager.h"

namespace tf::app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kPartSuffix = ".part";
constexpr const char* kNoteFolder = "music/";

// Maps a dictionary value to its path in the folder: "0" gives "music/empty.mp3". sweep() compares
// these strings with the paths on disk, so they must match the names passed to writeNote().
std::string noteFileOf(const std::string& value) {
    return kNoteFolder + (value == "0" ? std::string("empty") : value) + ".mp3";
}

// The note files a dictionary plays, read back the way the game reads it.
std::set<std::string> notesOf(const std::string& path) {
    // A dictionary that cannot be loaded, or has no dict element, yields an empty set.
    std::set<std::string> notes;
    tinyxml2::XMLDocument document;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return notes;
    const tinyxml2::XMLElement* dict =
        document.FirstChildElement("plist")
            ? document.FirstChildElement("plist")->FirstChildElement("dict")
            : nullptr;
    for (const tinyxml2::XMLElement* value = dict ? dict->FirstChildElement("string") : nullptr;
         value; value = value->NextSiblingElement("string")) {
        // GetText() is null for an element without text.
        if (value->GetText()) notes.insert(noteFileOf(value->GetText()));
    }
    return notes;
}

}  // namespace

SongLibrary::SongLibrary(std::string dataDir)
    : m_folder(std::move(dataDir) + CMusicManager::kImportedFolder) {}

std::string SongLibrary::valueOf(const SongStep& step) {
    return step.notes.empty() ? "0" : assetgen::NoteName::fileName(step.notes);
}

// The output is cleared first, so it is empty after a failure too.
bool SongLibrary::entries(std::vector<Entry>& entries, std::string& error) const {
    entries.clear();
    const std::string path = m_folder + CMusicManager::kImportedList;
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* music = nullptr;
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS ||
        !(music = document.FirstChildElement("music"))) {
        error = "the list of your songs " + path + " is damaged; move it away to start a new one";
        return false;
    }
    for (const tinyxml2::XMLElement* item = music->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item")) {
        const char* id = item->Attribute("id");
        const char* file = item->Attribute("filename");
        const char* name = item->Attribute("englishName");
        // An item without an id or file name is skipped, so the next writeList() leaves it out; a
        // missing title becomes empty text.
        if (id && file) entries.push_back(Entry{id, file, name ? name : ""});
    }
    return true;
}

bool SongLibrary::hasNote(const std::string& file) const {
    std::error_code ec;
    return fs::is_regular_file(m_folder + file, ec);
}

bool SongLibrary::writeFile(const std::string& path, const std::string& bytes,
                            std::string& error) const {
    std::error_code ec;
    // Creates the song folder and its music folder on first use. An error here needs no check of
    // its own, since opening the file below then fails.
    fs::create_directories(fs::path(path).parent_path(), ec);
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // swaps the whole file in at once.
    const std::string part = path + kPartSuffix;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test matters: a full disk may show only when the buffered bytes are
        // flushed.
        out.close();
        if (!out) {
            error = "cannot write " + part;
            fs::remove(part, ec);
            return false;
        }
    }
    fs::rename(part, path, ec);
    if (ec) {
        // The message is built first because remove() overwrites `ec`.
        error = "cannot write " + path + ": " + ec.message();
        fs::remove(part, ec);
        return false;
    }
    return true;
}

bool SongLibrary::writeNote(const std::string& file, const std::vector<uint8_t>& bytes,
                            std::string& error) {
    return writeFile(m_folder + file, std::string(bytes.begin(), bytes.end()), error);
}

// Both language attributes get the same title. The printer escapes characters such as & and
// quotes, so titles can hold them.
bool SongLibrary::writeList(const std::vector<Entry>& entries, std::string& error) const {
    tinyxml2::XMLPrinter list;
    // No byte order mark, but an XML declaration.
    list.PushHeader(false, true);
    list.OpenElement("music");
    for (const Entry& entry : entries) {
        list.OpenElement("item");
        list.PushAttribute("id", entry.id.c_str());
        list.PushAttribute("filename", entry.file.c_str());
        list.PushAttribute("chineseName", entry.name.c_str());
        list.PushAttribute("englishName", entry.name.c_str());
        list.CloseElement();
    }
    list.CloseElement();
    return writeFile(m_folder + CMusicManager::kImportedList, list.CStr(), error);
}

bool SongLibrary::add(const Entry& entry, const std::vector<SongStep>& steps, std::string& error) {
    assetgen::PlistWriter dictionary;
    dictionary.openDict();
    for (const SongStep& step : steps) {
        dictionary.key(step.key);
        dictionary.string(valueOf(step));
    }
    dictionary.closeDict();
    std::vector<Entry> entries;
    // The list is read before anything is written, so a damaged one leaves the disk as it was.
    if (!this->entries(entries, error)) return false;
    if (!writeFile(m_folder + entry.file, dictionary.text(), error)) return false;
    bool replaced = false;
    for (Entry& listed : entries) {
        if (listed.id == entry.id) {
            listed = entry;
            replaced = true;
        }
    }
    if (!replaced) entries.push_back(entry);
    return writeList(entries, error);
}

bool SongLibrary::remove(const std::string& id, std::string& error) {
    std::vector<Entry> entries;
    if (!this->entries(entries, error)) return false;
    const size_t before = entries.size();
    std::erase_if(entries, [&](const Entry& entry) { return entry.id == id; });
    // An unchanged size means that no entry had this id, and the list is not rewritten.
    if (entries.size() == before) {
        error = "no imported song " + id;
        return false;
    }
    return writeList(entries, error);
}

void SongLibrary::sweep() const {
    std::vector<Entry> listed;
    std::string error;
    // An unreadable list must end the sweep: taken as empty, it would get every song's files
    // deleted.
    if (!entries(listed, error)) return;
    // The list itself is mentioned by no song, so it has to be kept explicitly.
    std::set<std::string> keep{CMusicManager::kImportedList};
    for (const Entry& entry : listed) {
        keep.insert(entry.file);
        // Songs share note files; one stays as long as a single listed song plays it.
        for (const std::string& note : notesOf(m_folder + entry.file)) keep.insert(note);
    }
    // With an error code, a folder that does not exist gives an empty walk instead of an
    // exception.
    std::error_code ec;
    for (const auto& file : fs::recursive_directory_iterator(m_folder, ec)) {
        if (!file.is_regular_file(ec)) continue;
        // generic_string() uses forward slashes on every platform, as the kept names do; native
        // Windows separators would match nothing under music/.
        const std::string relative = fs::relative(file.path(), m_folder, ec).generic_string();
        if (!keep.count(relative)) fs::remove(file.path(), ec);
    }
}

}  // namespace tf::app
