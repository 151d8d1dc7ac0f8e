/*
 * Turns a song's text into a flat list of keyed steps. load() first collects the sections and the
 * play order from all lines, and only then expands the order, so an order line may stand above the
 * sections it names. Expansion numbers the steps through the whole song, transposes their notes
 * and checks them with NoteName. loadAll() runs load() over a folder and keeps the ids unique, and
 * valueOf() names the notes of a finished step.
 */
#include "SongFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>

#include "NoteName.h"
#include "TextLines.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxStep = 999;  // keys hold at most three digits on each side of "_"

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    // getline drops an empty last part, so it is added back: "C4+" gives "C4" and "", and the
    // empty note is then refused instead of being overlooked.
    if (!s.empty() && s.back() == sep) parts.push_back("");
    return parts;
}

}  // namespace

bool SongFile::load(const std::string& path, SongFile& song, std::string& error) {
    std::vector<TextLine> lines;
    if (!TextLines::read(path, lines, error)) return false;
    std::string stem = fs::path(path).stem().string();
    const size_t dash = stem.find('-');
    // Only an all-digit prefix is cut: "03-ode-to-joy" and "ode-to-joy" both become "ode_to_joy".
    if (dash != std::string::npos && dash > 0 &&
        std::all_of(stem.begin(), stem.begin() + long(dash), ::isdigit))
        stem.erase(0, dash + 1);
    std::replace(stem.begin(), stem.end(), '-', '_');
    // Clears whatever a reused object held. A failure further down leaves the song partly filled,
    // so callers must use it only when load() returns true.
    song = SongFile();
    song.id = stem;

    std::map<std::string, std::vector<std::string>> sections;
    std::vector<std::string> order;
    int orderLine = 0;
    for (const TextLine& line : lines) {
        const std::string where = path + ":" + std::to_string(line.number) + ": ";
        std::istringstream words(line.text);
        std::string keyword;
        words >> keyword;
        std::string rest;
        std::getline(words, rest);
        rest = TextLines::trim(rest);
        if (keyword == "english") {
            song.englishName = rest;
        } else if (keyword == "chinese") {
            song.chineseName = rest;
        } else if (keyword == "section") {
            std::istringstream tokens(rest);
            std::string name, token;
            tokens >> name;
            // The test has to come before sections[name] below, which creates the entry.
            if (name.empty() || sections.count(name)) {
                error = where + "section needs a new name";
                return false;
            }
            std::vector<std::string>& steps = sections[name];
            while (tokens >> token)
                if (token != "|") steps.push_back(token);
            if (steps.empty()) {
                error = where + "section " + name + " has no steps";
                return false;
            }
        } else if (keyword == "order") {
            // Several order lines add up to one play order; messages about its entries then give
            // the number of the last such line.
            std::istringstream tokens(rest);
            std::string token;
            while (tokens >> token) order.push_back(token);
            orderLine = line.number;
        } else {
            error = where + "unknown keyword '" + keyword + "'";
            return false;
        }
    }
    if (song.englishName.empty() || song.chineseName.empty() || order.empty()) {
        error = path + ": needs 'english', 'chinese' and 'order' lines";
        return false;
    }

    // The lead-in takes key "0", so the steps of the first section start at "1".
    song.steps.push_back({"0", {}});
    size_t step = 0;
    const std::string where = path + ":" + std::to_string(orderLine) + ": ";
    for (const std::string& entry : order) {
        // The first sign splits name from shift: "A+12" plays section "A" 12 semitones up, and "A"
        // alone keeps shift 0. A section whose name contains a sign can therefore not be reached
        // from the order.
        const size_t sign = entry.find_first_of("+-");
        const std::string name = entry.substr(0, sign);
        int shift = 0;
        if (sign != std::string::npos) {
            try {
                shift = std::stoi(entry.substr(sign));
            } catch (...) {
                error = where + "bad transposition in '" + entry + "'";
                return false;
            }
        }
        auto section = sections.find(name);
        if (section == sections.end()) {
            error = where + "no section '" + name + "'";
            return false;
        }
        for (const std::string& token : section->second) {
            // Counts tokens across the whole order, not per section. Sub-steps share their token's
            // number: if the first token is "E4/D4", its keys are "1" and "1_1".
            if (++step > kMaxStep) {
                error = where + "more than 999 steps";
                return false;
            }
            const std::vector<std::string> sounds = split(token, '/');
            // The first sound has no suffix and the others run from _1 to _999, so 1000 sounds
            // still fit.
            if (sounds.size() > kMaxStep + 1) {
                error = where + "too many sub-steps in '" + token + "'";
                return false;
            }
            for (size_t sub = 0; sub < sounds.size(); ++sub) {
                SongStep s;
                s.key = std::to_string(step) + (sub ? "_" + std::to_string(sub) : "");
                if (sounds[sub] != "-") {
                    for (const std::string& note : split(sounds[sub], '+')) {
                        const int key = NoteName::parse(note);
                        // Both the written and the shifted note must be on the piano. "C8" with
                        // +12 would be 120 and is refused; "G0" is refused even with +12, because
                        // parse() already rejects it.
                        if (key < 0 || !NoteName::isPianoKey(key + shift)) {
                            error = where + "section " + name + ": bad note '" + note + "' in '" +
                                    token + "'";
                            return false;
                        }
                        s.notes.push_back(key + shift);
                    }
                    // Sorting gives a chord one spelling whatever order it was written in, so
                    // "E4+C4" and "C4+E4" share the value "C4E4". It also puts equal keys side by
                    // side, as unique() needs: "C#4+Db4" becomes a single note.
                    std::sort(s.notes.begin(), s.notes.end());
                    s.notes.erase(std::unique(s.notes.begin(), s.notes.end()), s.notes.end());
                }
                song.steps.push_back(std::move(s));
            }
        }
    }
    return true;
}

bool SongFile::loadAll(const std::string& folder, std::vector<SongFile>& songs,
                       std::string& error) {
    std::vector<fs::path> files;
    std::error_code ec;
    // If the folder cannot be opened, ec is set and the iterator is already at its end, so the
    // loop is skipped and the check below reports it.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    if (ec || files.empty()) {
        error = folder + ": no song files";
        return false;
    }
    // Directory order is unspecified. The sort compares text, so number prefixes need leading
    // zeros: "10-" comes before "2-".
    std::sort(files.begin(), files.end());
    songs.clear();
    for (const fs::path& file : files) {
        SongFile song;
        if (!load(file.string(), song, error)) return false;
        // Different files can end up with one id once the prefix is gone, such as "01-joy.txt" and
        // "02-joy.txt".
        for (const SongFile& other : songs)
            if (other.id == song.id) {
                error = file.string() + ": song id '" + song.id + "' is used twice";
                return false;
            }
        songs.push_back(std::move(song));
    }
    return true;
}

std::string SongFile::valueOf(const SongStep& step) {
    return step.notes.empty() ? "0" : NoteName::fileName(step.notes);
}

}  // namespace assetgen
