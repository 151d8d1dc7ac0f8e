// Every resource the game's code names must be in the generated tree: as a file at the root,
// as a file in both language folders, or as a frame of a generated sprite sheet.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/PlistReader.h"

namespace {

namespace fs = std::filesystem;

struct Range {
    int first, last;
};

// Names the code builds with a format, and the values it fills in (one range per argument; a
// format used in two places with different values has two entries). Grow this as screens
// land: a format missing here fails the test with its name.
const std::multimap<std::string, std::vector<Range>> kFormats = {
    {"main_caise%d.png", {{1, 4}}},
    {"beginBtn%d.png", {{1, 3}}},
    {"bk_t_%02d.png", {{57, 72}}},  // song rows
    {"bk_t_72_%d.png", {{1, 9}}},   // song rows past the sixteenth
    {"shootmoon/songPt%d.wav", {{1, 2}}},
    {"shootmoon/hit%d.wav", {{1, 14}}},
    {"bangzhu_%d.png", {{1, 5}}},
    {"circle_%d.png", {{1, 5}}},
    {"goumai_%d_%d.png", {{1, 10}, {2, 3}}},
    {"goumai_%d_4.png", {{1, 10}}},
};

// Literals that look like resources but are not ours to generate.
const std::set<std::string> kNotResources = {
    "DejaVuSans.ttf",  // the system font the engine's labels fall back to
    "musicList.xml",   // the list of the player's own songs, in the data folder
};

struct Literal {
    std::string text;
    int line;
};

// The string literals of a C++ source, outside comments and character literals.
std::vector<Literal> stringLiterals(const std::string& source) {
    std::vector<Literal> literals;
    int line = 1;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        if (c == '\n') {
            ++line;
        } else if (c == '/' && next == '/') {
            while (i < source.size() && source[i] != '\n') ++i;
            --i;
        } else if (c == '/' && next == '*') {
            for (i += 2; i + 1 < source.size() && !(source[i] == '*' && source[i + 1] == '/'); ++i)
                line += source[i] == '\n';
            ++i;
        } else if (c == '"' || c == '\'') {
            std::string text;
            for (++i; i < source.size() && source[i] != c && source[i] != '\n'; ++i) {
                if (source[i] == '\\' && i + 1 < source.size()) ++i;
                text += source[i];
            }
            if (c == '"') literals.push_back({text, line});
        }
    }
    return literals;
}

bool expandOne(const std::string& literal, const std::vector<Range>& ranges,
               std::vector<std::string>& names);

// Every name a literal stands for: itself, or each expansion of a format.
bool expand(const std::string& literal, std::vector<std::string>& names) {
    if (literal.find('%') == std::string::npos) {
        names.push_back(literal);
        return true;
    }
    const auto [begin, end] = kFormats.equal_range(literal);
    if (begin == end) return false;
    bool ok = true;
    for (auto format = begin; format != end; ++format)
        ok = expandOne(literal, format->second, names) && ok;
    return ok;
}

// Each name one entry of `ranges` stands for.
bool expandOne(const std::string& literal, const std::vector<Range>& ranges,
               std::vector<std::string>& names) {
    std::vector<std::vector<int>> values = {{}};
    for (const Range& range : ranges) {
        std::vector<std::vector<int>> grown;
        for (const auto& prefix : values)
            for (int v = range.first; v <= range.last; ++v) {
                grown.push_back(prefix);
                grown.back().push_back(v);
            }
        values = grown;
    }
    for (const auto& args : values) {
        char name[256];
        if (args.size() == 1)
            std::snprintf(name, sizeof name, literal.c_str(), args[0]);
        else
            std::snprintf(name, sizeof name, literal.c_str(), args[0], args[1]);
        names.push_back(name);
    }
    return ranges.size() <= 2;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Frame names of the generated sheets, by folder: "" for the root, else the language.
std::map<std::string, std::set<std::string>> sheetFrames(const fs::path& res) {
    std::map<std::string, std::set<std::string>> frames;
    for (const auto& entry : fs::recursive_directory_iterator(res)) {
        if (entry.path().extension() != ".plist") continue;
        const std::string text = readFile(entry.path());
        const tf::ValueMap sheet =
            tf::PlistReader::parseMap(text.data(), text.size(), entry.path().string());
        const auto list = sheet.find("frames");
        if (list == sheet.end() || list->second.getType() != tf::Value::Type::Map) continue;
        const std::string top = fs::relative(entry.path(), res).begin()->string();
        const std::string folder = top == "english" || top == "spanish" ? top : "";
        for (const auto& [name, frame] : list->second.asValueMap()) frames[folder].insert(name);
    }
    return frames;
}

TEST(ResourceNamesTest, LiteralScannerSkipsCommentsAndCharacters) {
    const std::vector<Literal> found = stringLiterals(
        "// \"commented.png\"\n"
        "auto a = \"a.png\"; char q = '\"'; /* \"block.png\"\n"
        "*/ auto b = \"say \\\"hi\\\" b.mp3\"; auto url = \"http://x/y.xml\";\n");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].text, "a.png");
    EXPECT_EQ(found[1].text, "say \"hi\" b.mp3");
    EXPECT_EQ(found[1].line, 3);
    EXPECT_EQ(found[2].text, "http://x/y.xml");
}

TEST(ResourceNamesTest, EveryNameTheCodeUsesIsGenerated) {
    const fs::path res = TILEFALL_TEST_RES_DIR;
    const fs::path src = fs::path(TILEFALL_SOURCE_DIR) / "src";
    const std::regex resourceName(
        R"(^[A-Za-z0-9_%][A-Za-z0-9_%./-]*\.(png|jpg|plist|mp3|wav|fnt|ttf|xml)$)");
    auto frames = sheetFrames(res);
    auto present = [&](const std::string& folder, const std::string& name) {
        std::error_code ec;
        return fs::is_regular_file(res / folder / name, ec) || frames[folder].count(name) > 0;
    };

    std::set<std::string> checked;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        for (const Literal& literal : stringLiterals(readFile(entry.path()))) {
            if (!std::regex_match(literal.text, resourceName) || kNotResources.count(literal.text))
                continue;
            const std::string where =
                fs::relative(entry.path(), src).string() + ":" + std::to_string(literal.line);
            std::vector<std::string> names;
            if (!expand(literal.text, names)) {
                ADD_FAILURE() << where << ": give the format \"" << literal.text
                              << "\" its values in kFormats";
                continue;
            }
            for (const std::string& name : names) {
                if (!checked.insert(name).second) continue;
                const bool english = present("english", name), spanish = present("spanish", name);
                if (present("", name) || (english && spanish)) continue;
                ADD_FAILURE() << where << ": \"" << name << "\" is not generated"
                              << (english   ? " (only in english/)"
                                  : spanish ? " (only in spanish/)"
                                            : "");
            }
        }
    }
    EXPECT_FALSE(checked.empty()) << "no resource names found under " << src;
}

}  // namespace
