// The data files of the game: song list and note dictionaries, string tables, tile colour lists
// and physics shapes, each from its hand-written source under assets/.
#include <tinyxml2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "../Generators.h"
#include "../OutputTree.h"
#include "KeyValues.h"
#include "PlistWriter.h"
#include "SongFile.h"
#include "TextLines.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Returns false so that a caller can report and give up in one statement.
bool fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    return false;
}

// CStr points into the printer's own buffer, so the text is copied out before the printer goes
// away.
std::string xmlDocument(tinyxml2::XMLPrinter& printer) {
    return std::string(printer.CStr());
}

// Writes one plist per song and then the list that names them. All songs are loaded before
// anything is written, so a broken song file leaves the earlier output alone.
bool writeSongs(OutputTree& tree) {
    std::vector<SongFile> songs;
    std::string error;
    if (!SongFile::loadAll(tree.assetPath("songs"), songs, error)) return fail(error);

    tinyxml2::XMLPrinter list;
    // Leaves out the byte order mark but writes the XML declaration.
    list.PushHeader(false, true);
    list.OpenElement("music");
    bool ok = true;
    for (const SongFile& song : songs) {
        // The same string serves as output path and as the filename attribute, so the list cannot
        // point to a different place than the one written.
        const std::string file = "config/songs/" + song.id + ".plist";
        PlistWriter dictionary;
        dictionary.openDict();
        for (const SongStep& step : song.steps) {
            dictionary.key(step.key);
            dictionary.string(SongFile::valueOf(step));
        }
        dictionary.closeDict();
        // The write stands left of && so that it still runs after an earlier failure, while ok
        // stays false once any write has failed.
        ok = tree.write(file, dictionary.text()) && ok;

        list.OpenElement("item");
        list.PushAttribute("id", song.id.c_str());
        list.PushAttribute("filename", file.c_str());
        list.PushAttribute("chineseName", song.chineseName.c_str());
        list.PushAttribute("englishName", song.englishName.c_str());
        list.CloseElement();
    }
    list.CloseElement();
    return tree.write("config/musicList.xml", xmlDocument(list)) && ok;
}

// assets/config/strings/<language>.txt, "key = text" lines (text optionally in quotes), becomes
// <language>/config/strMap.xml.
// Every language must define the same keys, or one of them would show raw keys on screen.
bool writeStrings(OutputTree& tree) {
    // The map sorts languages by name, which makes the first one the reference below. The vectors
    // keep the items in source order for the output and preserve duplicates, so these can be
    // detected.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> languages;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tree.assetPath("config/strings"), ec)) {
        if (entry.path().extension() != ".txt") continue;
        std::vector<TextLine> lines;
        std::string error;
        if (!TextLines::read(entry.path().string(), lines, error)) return fail(error);
        // Creates the entry even if the file yields no lines, so an empty table still takes part
        // in the key comparison.
        auto& items = languages[entry.path().stem().string()];
        for (const TextLine& line : lines) {
            // The first '=' separates key from text, so the text may hold further ones. Without
            // any '=', the key is the whole line, and the check below rejects it before the text
            // is cut out.
            const size_t eq = line.text.find('=');
            const std::string key = TextLines::trim(line.text.substr(0, eq));
            if (eq == std::string::npos || key.empty())
                return fail(entry.path().string() + ":" + std::to_string(line.number) +
                            ": expected 'key = text'");
            // Blanks are trimmed before the quotes are looked at, so only those inside quotes
            // survive. A lone quote character stays, since stripping needs a pair.
            std::string text = TextLines::trim(line.text.substr(eq + 1));
            // Quotes keep blanks at either end ("Best: " is followed by a time on screen).
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
                text = text.substr(1, text.size() - 2);
            items.emplace_back(key, text);
        }
    }
    // Covers a folder that cannot be listed as well as one without any .txt file.
    if (ec || languages.empty()) return fail(tree.assetPath("config/strings") + ": no tables");

    // Counts each key, so one map serves both the duplicate check and the comparison between
    // languages.
    auto keysOf = [](const std::vector<std::pair<std::string, std::string>>& items) {
        std::map<std::string, int> keys;
        for (const auto& item : items) ++keys[item.first];
        return keys;
    };
    const auto reference = keysOf(languages.begin()->second);
    bool ok = true;
    // The reference language comes first, so its own duplicates are reported before another
    // language is compared with it. A later language that fails ends the run here, after the
    // tables before it have been written.
    for (const auto& [language, items] : languages) {
        const auto keys = keysOf(items);
        for (const auto& [key, count] : keys)
            if (count > 1) return fail(language + " strings: '" + key + "' is defined twice");
        if (keys != reference)
            return fail(language + " strings: keys differ from " + languages.begin()->first);
        tinyxml2::XMLPrinter table;
        table.PushHeader(false, true);
        table.OpenElement("string");
        for (const auto& [key, text] : items) {
            table.OpenElement("item");
            table.PushAttribute("key", key.c_str());
            // PushAttribute escapes characters such as & and quotes, so the text goes in
            // unescaped.
            table.PushAttribute("value", text.c_str());
            table.CloseElement();
        }
        table.CloseElement();
        ok = tree.write(language + "/config/strMap.xml", xmlDocument(table)) && ok;
    }
    return ok;
}

// assets/config/<name>.colors, one "r g b" per line, becomes <name>.xml at the resource root.
bool writeColorList(OutputTree& tree, const std::string& name) {
    const std::string path = tree.assetPath("config/" + name + ".colors");
    std::vector<TextLine> lines;
    std::string error;
    if (!TextLines::read(path, lines, error)) return fail(error);
    if (lines.size() < 2) return fail(path + ": a colour list needs at least two colours");
    tinyxml2::XMLPrinter list;
    list.PushHeader(false, true);
    list.OpenElement("color");
    for (const TextLine& line : lines) {
        std::istringstream in(line.text);
        int rgb[3];
        std::string extra;
        // Exactly three whole numbers must be there: "255 128" fails on the third read, and "255
        // 128 0 7" fails because a further word can be read.
        if (!(in >> rgb[0] >> rgb[1] >> rgb[2]) || (in >> extra))
            return fail(path + ":" + std::to_string(line.number) + ": expected 'r g b'");
        list.OpenElement("item");
        for (int i = 0; i < 3; ++i) {
            // Returning in the middle of an open element is fine, because the document exists only
            // in memory until the write at the end.
            if (rgb[i] < 0 || rgb[i] > 255)
                return fail(path + ":" + std::to_string(line.number) + ": 0 to 255 only");
            list.PushAttribute(i == 0 ? "r" : i == 1 ? "g" : "b", rgb[i]);
        }
        list.CloseElement();
    }
    list.CloseElement();
    return tree.write(name + ".xml", xmlDocument(list));
}

// Formats a point as "{x,y}", the form used for polygon corners and anchor points alike.
std::string pointText(double x, double y) {
    auto clean = [](double v) {
        // Rounding to thousandths removes the residue of the trigonometry: a cosine of 90 degrees
        // times 100 is about 6e-15 and becomes 0. A value such as -0.0004 rounds to negative zero,
        // which compares equal to 0.0 and is replaced by it.
        v = std::round(v * 1000.0) / 1000.0;
        return v == 0.0 ? 0.0 : v;  // no "-0" in the file
    };
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "{%g,%g}", clean(x), clean(y));
    return buffer;
}

// A bar from the body's origin, as a node rotated clockwise by `angle` degrees draws it: the
// rectangle [0, length] x [-width/2, width/2] turned, corners counter-clockwise.
std::vector<std::string> barPolygon(double angle, double length, double width) {
    // The sign turns a clockwise angle into the counter-clockwise one that cos and sin expect with
    // y pointing up. An angle of 90 therefore points the bar straight down.
    const double a = -angle * kPi / 180.0;
    const double dx = std::cos(a), dy = std::sin(a);
    // (dx, dy) is the unit vector along the bar, and (nx, ny) is half the width at a right angle
    // to its left. With angle 0, length 10 and width 4 they are (1, 0) and (0, 2), giving the
    // corners {0,-2}, {10,-2}, {10,2} and {0,2}.
    const double nx = -dy * width / 2, ny = dx * width / 2;
    return {pointText(-nx, -ny), pointText(dx * length - nx, dy * length - ny),
            pointText(dx * length + nx, dy * length + ny), pointText(nx, ny)};
}

// The settings stay unread until the plist is built, while the polygons already hold finished
// point texts.
struct Fixture {
    KeyValues settings;
    std::vector<std::vector<std::string>> polygons;
};

// Fixtures keep the order of the input lines, as bodies do in their vector.
struct Body {
    std::string name;
    KeyValues settings;
    std::vector<Fixture> fixtures;
};

// assets/config/shapes/<file>.txt becomes <file>.plist, the physics-shape editor's format:
//   body NAME anchorpoint=.. is_dynamic=.. (every body key, by its plist name)
//   fixture POLYGON density=.. (every fixture key)
//   bar angle=DEG length=L width=W  |  polygon x,y x,y x,y ...
bool writeShapeFile(OutputTree& tree, const fs::path& path) {
    // Works in two passes: the lines are first gathered into bodies, then checked and turned into
    // a plist. The file is written only at the very end, so an error in either pass leaves an
    // existing plist untouched.
    std::vector<TextLine> lines;
    std::string error;
    if (!TextLines::read(path.string(), lines, error)) return fail(error);
    std::vector<Body> bodies;
    for (const TextLine& line : lines) {
        const std::string where = path.string() + ":" + std::to_string(line.number) + ": ";
        std::vector<std::string> words = TextLines::words(line.text);
        // Relies on every line from TextLines::read holding at least one word.
        const std::string keyword = words[0];
        words.erase(words.begin());
        if (keyword == "body") {
            if (words.empty()) return fail(where + "body needs a name");
            bodies.push_back({words[0], {}, {}});
            words.erase(words.begin());
            // parse checks only the name=value form. Missing, unknown or malformed settings come
            // to light in the second pass, whose messages name the body instead of the line.
            if (!bodies.back().settings.parse(words, error)) return fail(where + error);
        } else if (keyword == "fixture") {
            // The order of the tests matters: words[0] may be looked at only once words is known
            // not to be empty. A fixture belongs to the latest body line.
            if (bodies.empty() || words.empty() || words[0] != "POLYGON")
                return fail(where + "a POLYGON fixture inside a body expected");
            words.erase(words.begin());
            bodies.back().fixtures.emplace_back();
            if (!bodies.back().fixtures.back().settings.parse(words, error))
                return fail(where + error);
        } else if (keyword == "bar" || keyword == "polygon") {
            if (bodies.empty() || bodies.back().fixtures.empty())
                return fail(where + keyword + " outside a fixture");
            std::vector<std::string> points;
            if (keyword == "bar") {
                KeyValues bar;
                if (!bar.parse(words, error)) return fail(where + error);
                // All three names are read before problem() is asked, so anything left over is
                // reported as unknown. A name that is left out counts as 0.
                points = barPolygon(bar.number("angle", 0), bar.number("length", 0),
                                    bar.number("width", 0));
                if (!bar.problem().empty()) return fail(where + bar.problem());
            } else {
                for (const std::string& word : words) {
                    double x = 0, y = 0;
                    char tail = 0;
                    // The extra %c detects trailing characters: "3,4" converts two items, "3,4x"
                    // three and "3" only one, so just the first is accepted.
                    if (std::sscanf(word.c_str(), "%lf,%lf%c", &x, &y, &tail) != 2)
                        return fail(where + "point '" + word + "' is not x,y");
                    points.push_back(pointText(x, y));
                }
                if (points.size() < 3) return fail(where + "a polygon needs three points");
            }
            // Several bar or polygon lines may follow one fixture; each adds a polygon to it.
            bodies.back().fixtures.back().polygons.push_back(points);
        } else {
            return fail(where + "unknown keyword '" + keyword + "'");
        }
    }
    if (bodies.empty()) return fail(path.string() + ": no bodies");

    PlistWriter plist;
    plist.openDict();
    plist.key("bodies");
    plist.openDict();
    for (Body& body : bodies) {
        const std::string where = path.string() + ": body " + body.name + ": ";
        plist.key(body.name);
        plist.openDict();
        KeyValues& b = body.settings;
        // Every key must be given, so the fallbacks passed to the getters below never stand in for
        // a missing setting.
        for (const char* key :
             {"anchorpoint", "is_dynamic", "affected_by_gravity", "allows_rotation",
              "linear_damping", "angular_damping", "velocity_limit", "angular_velocity_limit"})
            if (!b.has(key)) return fail(where + "needs " + key);
        double ax = 0, ay = 0;
        if (std::sscanf(b.text("anchorpoint").c_str(), "%lf,%lf", &ax, &ay) != 2)
            return fail(where + "anchorpoint is not x,y");
        plist.key("anchorpoint");
        // Goes through numbers to get the plist form: "0.5,0.5" becomes "{0.5,0.5}".
        plist.string(pointText(ax, ay));
        for (const char* key : {"is_dynamic", "affected_by_gravity", "allows_rotation"}) {
            plist.key(key);
            plist.boolean(b.flag(key, false));
        }
        for (const char* key :
             {"linear_damping", "angular_damping", "velocity_limit", "angular_velocity_limit"}) {
            plist.key(key);
            plist.real(b.number(key, 0));
        }
        // Asked only after all eight settings were read, as an unread name counts as unknown. A
        // bad value has put its fallback into the plist by now, but returning here discards that
        // text.
        if (!b.problem().empty()) return fail(where + b.problem());
        if (body.fixtures.empty()) return fail(where + "no fixtures");
        plist.key("fixtures");
        plist.openArray();
        for (Fixture& fixture : body.fixtures) {
            KeyValues& f = fixture.settings;
            plist.openDict();
            for (const char* key : {"density", "restitution", "friction"}) {
                if (!f.has(key)) return fail(where + "fixture needs " + key);
                plist.key(key);
                plist.real(f.number(key, 0));
            }
            // These must be whole numbers: integer() records 2.5 as a problem, which is reported
            // after the loop.
            for (const char* key :
                 {"tag", "group", "category_mask", "collision_mask", "contact_test_mask"}) {
                if (!f.has(key)) return fail(where + "fixture needs " + key);
                plist.key(key);
                plist.integer(f.integer(key, 0));
            }
            if (!f.problem().empty()) return fail(where + f.problem());
            if (fixture.polygons.empty()) return fail(where + "fixture without polygons");
            plist.key("fixture_type");
            // A constant is enough, because the first pass accepts no other fixture type.
            plist.string("POLYGON");
            plist.key("polygons");
            plist.openArray();
            // The result is an array of arrays, with one inner array of point texts for each bar
            // or polygon line.
            for (const auto& polygon : fixture.polygons) {
                plist.openArray();
                for (const std::string& point : polygon) plist.string(point);
                plist.closeArray();
            }
            plist.closeArray();
            plist.closeDict();
        }
        plist.closeArray();
        plist.closeDict();
    }
    // Closes the dictionary of bodies, so metadata becomes its sibling in the root dictionary.
    plist.closeDict();
    plist.key("metadata");
    plist.openDict();
    plist.key("format");
    plist.integer(1);
    plist.closeDict();
    plist.closeDict();
    // Only the stem is kept, so shapes/a.txt ends up as a.plist at the top of the output tree.
    return tree.write(path.stem().string() + ".plist", plist.text());
}

bool writeShapes(OutputTree& tree) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tree.assetPath("config/shapes"), ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    // An empty folder is an error too; otherwise the game's shapes would go missing without a
    // message.
    if (ec || files.empty()) return fail(tree.assetPath("config/shapes") + ": no shape files");
    bool ok = true;
    // A broken file does not stop the others, so one run reports the first error of each.
    for (const fs::path& file : files) ok = writeShapeFile(tree, file) && ok;
    return ok;
}

}  // namespace

// Each step runs even if an earlier one failed, because its call stands left of &&. One run thus
// shows the problems of all kinds of data, and the result is true only if every step succeeded.
bool generateData(OutputTree& tree) {
    bool ok = writeSongs(tree);
    ok = writeStrings(tree) && ok;
    ok = writeColorList(tree, "colorTop") && ok;
    ok = writeColorList(tree, "colorBottom") && ok;
    ok = writeShapes(tree) && ok;
    return ok;
}

}  // namespace assetgen
