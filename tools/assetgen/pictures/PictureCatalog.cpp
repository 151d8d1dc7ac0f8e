/*
 * Turns picture description text into typed lists and answers questions about names in them.
 * parse() joins continuation lines into one entry, and parseEntry() chooses its kind by the first
 * word: colours, macros and icons go to m_script, the other kinds to the members here, and a first
 * word that is no keyword names a picture. Repeated parse() calls add to the same catalog.
 * addSongRows() needs a "songrows" entry read before it, and frameNames() sees only the pictures
 * present when it is called, so song rows have to be added first if a sheet selects them.
 */
#include "pictures/PictureCatalog.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole text must be a number: "12px" fails and leaves `out` as it was. A minus sign is
// accepted, so callers that need a positive value test for it themselves.
bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // strtol stops at the end of an empty string, which would pass as 0 without the first test.
    if (s.empty() || *end != '\0') return false;
    out = int(v);
    return true;
}

// A character given as itself, or as "code:N" for characters awkward to write.
bool toChar(const std::string& s, int& out) {
    // The prefix is tested before the length, so "code:58" gives 58, a colon. A character that
    // takes several bytes in UTF-8 has to be written this way too.
    if (s.rfind("code:", 0) == 0) return toInt(s.substr(5), out);
    if (s.size() != 1) return false;
    out = static_cast<unsigned char>(s[0]);
    return true;
}

// Words it does not know are skipped, since a charmap's "sub=" stands among them. Values not
// mentioned keep what the caller put in.
void readStyle(const std::vector<std::string>& w, size_t from, bool& bold, float& outline,
               std::string& outlineColor) {
    for (size_t i = from; i < w.size(); ++i) {
        if (w[i] == "b") bold = true;
        if (w[i].rfind("o=", 0) == 0) outline = std::strtof(w[i].c_str() + 2, nullptr);
        if (w[i].rfind("oc=", 0) == 0) outlineColor = w[i].substr(3);
    }
}

}  // namespace

bool PictureCatalog::parse(const std::string& content, const std::string& fileName,
                           std::string& error) {
    std::istringstream in(content);
    std::string line, entry, where;
    int number = 0;
    // An entry is known to be complete only when the next one starts or the text ends, so it is
    // parsed at that point. `where` still holds the line the entry began on, which is the line its
    // errors name.
    auto flush = [&]() {
        if (entry.empty()) return true;
        const bool ok = parseEntry(entry, where, error);
        entry.clear();
        return ok;
    };
    while (std::getline(in, line)) {
        ++number;
        const std::string t = trim(line);
        // The space after '#' is required, so a continuation line may begin with a colour such as
        // "#fff".
        if (t.empty() || t == "#" || t.rfind("# ", 0) == 0) continue;
        // Looks at the raw line, because `t` has lost the white space that marks a continuation.
        if (line[0] == ' ' || line[0] == '\t') {
            if (entry.empty()) {
                error = fileName + ":" + std::to_string(number) + ": continuation without an entry";
                return false;
            }
            entry += " " + t;
            continue;
        }
        if (!flush()) return false;
        entry = t;
        where = fileName + ":" + std::to_string(number);
    }
    return flush();
}

bool PictureCatalog::parseEntry(const std::string& entry, const std::string& where,
                                std::string& error) {
    // Only the first " | " divides head from body; later bars stay in the body. Without one, the
    // head is the whole entry and the body is empty.
    const size_t bar = entry.find(" | ");
    const std::string head = trim(entry.substr(0, bar));
    const std::string body = bar == std::string::npos ? "" : trim(entry.substr(bar + 3));
    const std::vector<std::string> w = words(head);
    auto fail = [&](const std::string& why) {
        error = where + ": " + why;
        return false;
    };
    if (w.empty()) return fail("empty entry");
    if (w[0] == "color") {
        if (w.size() != 3) return fail("expected \"color NAME VALUE\"");
        m_script.defineColor(w[1], w[2]);
        return true;
    }
    if (w[0] == "def" || w[0] == "icon") {
        if (w.size() != 2 || body.empty()) return fail("expected \"" + w[0] + " NAME | ops\"");
        if (w[0] == "def")
            m_script.defineMacro(w[1], body);
        else
            m_script.defineIcon(w[1], body);
        return true;
    }
    if (w[0] == "sheet") {
        if (w.size() != 2 || body.empty()) return fail("expected \"sheet PATH.plist | names\"");
        m_sheets.push_back({w[1], words(body), where});
        return true;
    }
    if (w[0] == "charmap") {
        CharMap c;
        if (w.size() < 7 || !toInt(w[2], c.cellWidth) || !toInt(w[3], c.cellHeight) ||
            !toChar(w[4], c.first) || !toInt(w[5], c.count) || c.count <= 0)
            return fail("expected \"charmap NAME CELLW CELLH FIRST COUNT COLOR …\"");
        c.name = w[1];
        c.color = w[6];
        readStyle(w, 7, c.bold, c.outline, c.outlineColor);
        for (size_t i = 7; i < w.size(); ++i) {
            if (w[i].rfind("sub=", 0) != 0) continue;
            std::istringstream list(w[i].substr(4));
            for (std::string item; std::getline(list, item, ',');) {
                // The last colon divides the item, so "code:47:slash" gives character 47 and icon
                // "slash". Commas separate items, so a comma itself is written "code:44".
                const size_t colon = item.rfind(':');
                int code = 0;
                if (colon == std::string::npos || !toChar(item.substr(0, colon), code))
                    return fail("bad substitute \"" + item + "\"");
                c.substitutes.push_back({code, item.substr(colon + 1)});
            }
        }
        c.where = where;
        m_charMaps.push_back(c);
        return true;
    }
    if (w[0] == "font") {
        BitmapFont f;
        if (w.size() < 4 || !toInt(w[2], f.size))
            return fail("expected \"font PATH.fnt SIZE COLOR\"");
        f.path = w[1];
        f.color = w[3];
        readStyle(w, 4, f.bold, f.outline, f.outlineColor);
        f.where = where;
        m_fonts.push_back(f);
        return true;
    }
    if (w[0] == "songrows") {
        const size_t x = w.size() == 3 ? w[1].find('x') : std::string::npos;
        // There is one record for the song rows, so a later "songrows" line replaces an earlier
        // one.
        SongRows& rows = m_songRows;
        if (x == std::string::npos || !toInt(w[1].substr(0, x), rows.width) ||
            !toInt(w[1].substr(x + 1), rows.height) || rows.width <= 0 || rows.height <= 0)
            return fail("expected \"songrows WxH MACRO\"");
        rows.macro = w[2];
        rows.where = where;
        return true;
    }
    Picture p;
    p.name = w[0];
    // "64x32" splits at index 2 into width 64 and height 32.
    const size_t x = w.size() > 1 ? w[1].find('x') : std::string::npos;
    if (x == std::string::npos || !toInt(w[1].substr(0, x), p.width) ||
        !toInt(w[1].substr(x + 1), p.height) || p.width <= 0 || p.height <= 0)
        return fail("expected \"NAME WxH | ops\"");
    for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] == "enc")
            p.encoded = true;
        else if (w[i].rfind("q=", 0) == 0 && toInt(w[i].substr(2), p.quality))
            continue;
        else
            return fail("unknown flag \"" + w[i] + "\"");
    }
    // Names have to be unique, because find() returns the first match and would hide a second
    // picture.
    if (find(p.name)) return fail("picture \"" + p.name + "\" is defined twice");
    p.ops = body;
    p.where = where;
    m_pictures.push_back(p);
    return true;
}

// The index counts from 0: 0 gives "bk_t_57.png", 15 gives "bk_t_72.png" and 16 gives
// "bk_t_72_1.png".
std::string PictureCatalog::songRowName(size_t songIndex) {
    if (songIndex < 16) return "bk_t_" + std::to_string(57 + songIndex) + ".png";
    return "bk_t_72_" + std::to_string(songIndex - 15) + ".png";
}

// Rows added before a name clash stay in the catalog when this returns false.
bool PictureCatalog::addSongRows(const std::vector<std::string>& titles, std::string& error) {
    if (m_songRows.macro.empty()) {
        error = "no \"songrows\" line describes the song list's rows";
        return false;
    }
    for (size_t k = 0; k < titles.size(); ++k) {
        Picture p;
        p.name = songRowName(k);
        if (find(p.name)) {
            error = m_songRows.where + ": song row \"" + p.name + "\" is also drawn by hand";
            return false;
        }
        // The title becomes one quoted argument: drop what would end or split it.
        std::string title;
        for (char c : titles[k]) {
            if (c != '"' && c != '$' && c != ';' && c != '{' && c != '}') title += c;
        }
        p.width = m_songRows.width;
        p.height = m_songRows.height;
        // For the first song, titled Spring, and a macro named row, this is: use row "Spring" 1.
        p.ops = "use " + m_songRows.macro + " \"" + title + "\" " + std::to_string(k + 1);
        p.where = m_songRows.where;
        m_pictures.push_back(p);
    }
    return true;
}

// The pointer leads into m_pictures, so adding pictures can make it invalid.
const PictureCatalog::Picture* PictureCatalog::find(const std::string& name) const {
    for (const Picture& p : m_pictures) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool PictureCatalog::matches(const std::string& pattern, const std::string& name) {
    // Classic wildcard match with backtracking on the last '*'.
    size_t p = 0, n = 0, star = std::string::npos, mark = 0;
    // On a mismatch the last '*' takes one more character and matching resumes behind it. For
    // "a*c" and "abcc", the star first takes "b", the pattern ends one character early, and the
    // star then takes "bc".
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == name[n]) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Stars left at the end match nothing, so "a*" accepts "a".
    return p == pattern.size();
}

std::vector<std::string> PictureCatalog::frameNames(const Sheet& sheet) const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Picture& p : m_pictures) {
        for (const std::string& pattern : sheet.patterns) {
            if (matches(pattern, p.name) && seen.insert(p.name).second) out.push_back(p.name);
        }
    }
    return out;
}

}  // namespace assetgen
