/*
 * Turns a MIDI file into a listed song. import() first validates and parses everything that comes
 * from the player, and only then works out the id and title and asks the library for its list.
 * Note files the song lacks are rendered and stored before library.add() lists the song, and
 * sweep() runs last, so a listed song already has its notes. The caller's result is filled only on
 * success.
 */
#include "app/songs/SongImporter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "app/songs/MelodySteps.h"
#include "app/songs/MidiReader.h"
#include "app/songs/SongLibrary.h"
#include "sound/FluidRenderer.h"
#include "sound/PianoNotes.h"

namespace tf::app {

namespace {

namespace fs = std::filesystem;

// Bytes of a well-formed UTF-8 sequence starting at `at`, or 0.
size_t utf8Length(const std::string& text, size_t at) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and miss every range
    // below. The caller must pass `at` below text.size().
    const auto byte = static_cast<unsigned char>(text[at]);
    // The lead byte decides the length: 0xc3 gives 2, 0xe4 gives 3. Continuation bytes (0x80 to
    // 0xbf), the overlong leads 0xc0 and 0xc1, and 0xf5 upwards give 0.
    size_t length = byte < 0x80                   ? 1
                    : byte >= 0xc2 && byte < 0xe0 ? 2
                    : byte >= 0xe0 && byte < 0xf0 ? 3
                    : byte >= 0xf0 && byte < 0xf5 ? 4
                                                  : 0;
    // Checked before the loop, so a sequence cut off by the end of the text is never read past it.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xc0) != 0x80) return 0;
    return length;
}

// A title from the file itself, made fit to show: separators become dashes, broken UTF-8 and
// control characters go, and it is cut at a character to the longest title allowed.
std::string fitTitle(const std::string& text) {
    std::string title;
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8Length(text, at);
        // Skipping a single byte lets reading resume at the next good character: in 'A', 0xc3, 'B'
        // only the 0xc3 is lost.
        if (length == 0) {
            ++at;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        // Tested before appending, so a character is taken whole or not at all: with 59 bytes
        // kept, a two-byte character would make 61 and ends the title.
        if (title.size() + length > SongImporter::kMaxNameBytes) break;
        if (length > 1 || (byte >= 0x20 && byte != 0x7f))
            title += byte == '/' || byte == '\\' ? std::string("-") : text.substr(at, length);
        at += length;
    }
    // A title of nothing but spaces comes back empty, which makes import() try its next source for
    // a name.
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

bool readFile(const std::string& path, std::string& bytes, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "no file " + path;
        return false;
    }
    // A failed file_size() returns the largest possible value, which is also over the limit, so
    // `ec` has to choose the message. A file of exactly kMaxFileBytes is accepted.
    const auto size = fs::file_size(path, ec);
    if (ec || size > MidiReader::kMaxFileBytes) {
        error = ec ? "cannot read " + path : "the file is larger than a song can be";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof()) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

// Only the first line of the settings file is parsed.
bool readPiano(const std::string& path, assetgen::PianoNotes& piano, std::string& error) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        error = "the game's resources lack the note settings " + path;
        return false;
    }
    if (!piano.parse(line, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

SongImporter::SongImporter(std::string dataDir, std::string resourceDir)
    : m_dataDir(std::move(dataDir)), m_resourceDir(std::move(resourceDir)) {}

// The limit counts bytes, not characters: 60 bytes hold 20 characters of three bytes each. A name
// of spaces alone counts as empty.
bool SongImporter::checkName(const std::string& name, std::string& error) {
    if (name.find_first_not_of(' ') == std::string::npos) {
        error = "the song's name is empty";
        return false;
    }
    if (name.size() > kMaxNameBytes) {
        error = "the song's name is longer than " + std::to_string(kMaxNameBytes) + " bytes";
        return false;
    }
    for (size_t at = 0; at < name.size();) {
        const size_t length = utf8Length(name, at);
        const auto byte = static_cast<unsigned char>(name[at]);
        if (length == 0) {
            error = "the song's name is not UTF-8 text";
            return false;
        }
        if (length == 1 && (byte < 0x20 || byte == 0x7f)) {
            error = "the song's name holds a control character";
            return false;
        }
        // The test can look at the lead byte alone, because bytes inside a longer UTF-8 sequence
        // are 0x80 or above and can't be a slash.
        if (byte == '/' || byte == '\\') {
            error = "the song's name holds a slash";
            return false;
        }
        at += length;
    }
    return true;
}

std::string SongImporter::idOf(const std::string& bytes) {
    // FNV-1a: 64 bits tell a player's files apart.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) {
        // Without the cast a signed char would be sign-extended and flip the upper bits too, so
        // ids would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    // "mid_", 16 hex digits and the closing zero take 21 bytes.
    char id[24];
    std::snprintf(id, sizeof id, "mid_%016llx", static_cast<unsigned long long>(hash));
    return id;
}

SongImporter::Status SongImporter::import(const Request& request, Result& result,
                                          std::string& error) const {
    // checkName() refuses an empty name, but here it is a valid request to derive the title.
    if (!request.name.empty() && !checkName(request.name, error)) return Status::BadInput;
    std::string bytes;
    if (!readFile(request.file, bytes, error)) return Status::BadInput;
    MidiScore score;
    if (!MidiReader::read(std::vector<uint8_t>(bytes.begin(), bytes.end()), score, error))
        return Status::BadInput;
    std::vector<SongStep> steps;
    if (!MelodySteps::make(score, request.track, steps, error)) return Status::BadInput;

    Result made;
    made.id = idOf(bytes);
    made.name = request.name;
    // Each source is tried only when the one before left nothing to show; the id is never empty,
    // so the song always gets a name.
    if (made.name.empty()) made.name = fitTitle(score.title);
    if (made.name.empty()) made.name = fitTitle(fs::path(request.file).stem().string());
    if (made.name.empty()) made.name = made.id;
    made.steps = static_cast<int>(steps.size()) - 1;

    SongLibrary library(m_dataDir);
    std::vector<SongLibrary::Entry> listed;
    // Reading the list this early stops the import at a damaged list before any note is rendered
    // or written.
    if (!library.entries(listed, error)) return Status::CannotWrite;

    // The set leaves each distinct chord once, however often the melody repeats it; rests need no
    // rendering.
    std::set<std::vector<int>> chords;
    for (const SongStep& step : steps)
        if (!step.notes.empty()) chords.insert(step.notes);
    assetgen::PianoNotes piano;
    assetgen::FluidRenderer renderer;
    bool pianoReady = false;
    for (const std::vector<int>& chord : chords) {
        const std::string file = assetgen::PianoNotes::fileName(chord);
        std::error_code ec;
        if (fs::is_regular_file(m_resourceDir + file, ec) || library.hasNote(file)) continue;
        // The settings and the renderer are loaded at the first missing chord, so a song whose
        // notes all exist needs neither.
        if (!pianoReady) {
            if (!readPiano(m_resourceDir + assetgen::PianoNotes::kShippedSettings, piano, error) ||
                !renderer.load(error))
                return Status::CannotWrite;
            pianoReady = true;
        }
        // Notes stored before a failure stay on disk unlisted until a later sweep() removes them.
        if (!library.writeNote(file, piano.encode(piano.render(renderer, chord)), error))
            return Status::CannotWrite;
        ++made.notesRendered;
    }
    if (!library.add({made.id, made.id + ".plist", made.name}, steps, error))
        return Status::CannotWrite;
    // Must follow add(): before it, no listed song would use the new notes and they would be
    // deleted. It also clears notes that only the replaced version of the song used.
    library.sweep();
    result = made;
    return Status::Imported;
}

}  // namespace tf::app
