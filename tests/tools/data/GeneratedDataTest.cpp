// The data files of the real generated tree, read the way the game reads them.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/PlistReader.h"

namespace {

namespace fs = std::filesystem;

// The trailing slash lets the tests join paths by plain addition, as in kRes +
// "config/musicList.xml".
const std::string kRes = std::string(TILEFALL_TEST_RES_DIR) + "/";

// Reads in binary mode so the bytes reach the parser unchanged. A file that cannot be opened gives
// an empty string, not an error, so callers notice it only through what the parsed result lacks.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The keys of a note dictionary as the music manager orders them: each side of "_" as three
// digits, sorted as text, turned back.
std::vector<std::string> playingOrder(std::vector<std::string> keys) {
    // Works on fixed-width text: "2", "2_1" and "10" become "002", "002001" and "010". Sorted as
    // text they stay in that order, because a prefix comes before the longer text that starts with
    // it. Without the zeros "10" would sort before "2".
    std::vector<std::string> padded;
    for (const std::string& key : keys) {
        const size_t sep = key.find('_');
        char text[16];
        if (sep == std::string::npos)
            std::snprintf(text, sizeof text, "%03d", std::atoi(key.c_str()));
        else
            std::snprintf(text, sizeof text, "%03d%03d", std::atoi(key.substr(0, sep).c_str()),
                          std::atoi(key.substr(sep + 1).c_str()));
        padded.push_back(text);
    }
    std::sort(padded.begin(), padded.end());
    keys.clear();
    // The width alone tells the two kinds apart when turning back: three digits are a plain step,
    // more are a step and its sub-step, so "002001" gives "2_1". This holds only while each number
    // has at most three digits.
    for (const std::string& p : padded)
        keys.push_back(p.size() > 3 ? std::to_string(std::stoi(p.substr(0, 3))) + "_" +
                                          std::to_string(std::stoi(p.substr(3)))
                                    : std::to_string(std::stoi(p)));
    return keys;
}

// Keys of a dictionary in file order (the engine's reader keeps no order).
std::vector<std::string> keysInFileOrder(const std::string& path) {
    tinyxml2::XMLDocument doc;
    std::vector<std::string> keys;
    // A file that does not load gives an empty list; the caller sees this when it compares the
    // number of keys with the parsed map.
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return keys;
    const tinyxml2::XMLElement* dict = doc.FirstChildElement("plist")->FirstChildElement("dict");
    // Visits only the direct children named "key", so the values between them and any keys of
    // nested dictionaries are passed over. An empty key element is kept as "" to keep the count
    // right.
    for (auto* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key"))
        keys.push_back(key->GetText() ? key->GetText() : "");
    return keys;
}

TEST(GeneratedDataTest, SongsAreLongPlayableAndSortIntoTheirWrittenOrder) {
    tinyxml2::XMLDocument list;
    ASSERT_EQ(list.LoadFile((kRes + "config/musicList.xml").c_str()), tinyxml2::XML_SUCCESS);
    int songs = 0;
    int withSubSteps = 0;
    std::set<std::string> ids;
    for (auto* item = list.FirstChildElement("music")->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item")) {
        ++songs;
        const std::string id = item->Attribute("id") ? item->Attribute("id") : "";
        // Adds the song's id to each failure reported in this pass of the loop, since the checks
        // below mostly name only a key.
        SCOPED_TRACE(id);
        // insert() reports false for an id already in the set. A missing id reads as "", so two
        // songs without one clash here as well.
        EXPECT_TRUE(ids.insert(id).second);
        EXPECT_NE(item->Attribute("englishName"), nullptr);
        EXPECT_NE(item->Attribute("chineseName"), nullptr);
        const std::string file = kRes + item->Attribute("filename");
        const std::string text = readFile(file);
        const tf::ValueMap notes = tf::PlistReader::parseMap(text.data(), text.size(), file);
        // A classic game is 150 rows, and the first key is never played.
        EXPECT_GE(notes.size(), 151u);
        const std::vector<std::string> keys = keysInFileOrder(file);
        // A key written twice in the file is listed twice here but held once in the map, so the
        // sizes differ. The sizes also differ when only one of the two readers could read the
        // file.
        EXPECT_EQ(keys.size(), notes.size());
        // Sorting the keys must change nothing: the order a person reads in the file is then the
        // order in which the notes are played.
        EXPECT_EQ(playingOrder(keys), keys);
        bool subSteps = false;
        for (const std::string& key : keys) {
            subSteps = subSteps || key.find('_') != std::string::npos;
            const auto value = notes.find(key);
            // Stops the test here, because the iterator is dereferenced just below.
            ASSERT_NE(value, notes.end()) << key;
            // "0" marks a rest, which still needs a sound file, empty.mp3. Any other value is
            // taken whole as a file name, so a chord such as "C3E3G3" needs a recording of its
            // own.
            const std::string note =
                value->second.asString() == "0" ? "empty" : value->second.asString();
            EXPECT_TRUE(fs::exists(kRes + "music/" + note + ".mp3")) << key << " " << note;
        }
        // The flag adds one for a song with at least one "_" key, however many it has.
        withSubSteps += subSteps;
    }
    EXPECT_GE(songs, 20);
    EXPECT_GE(withSubSteps, 5);
}

TEST(GeneratedDataTest, EveryLanguageHasEveryTextTheGameLooksUp) {
    // Keys the screens pass to the string table. The mode keys of the needle, dots, arrow and
    // 2048 games must stay out of it: the result screen recognises them untranslated.
    const char* const looked[] = {"versionCode", "forparents", "best", "coin_unenough",
                                  "tip_title"};
    const char* const untranslated[] = {"chuji",  "gaoji",      "Dchuji",  "Dgaoji", "kchuji",
                                        "kgaoji", "kzhuangjua", "tkchuji", "tkgaoji"};
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const char* language : {"english", "spanish"}) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((kRes + language + "/config/strMap.xml").c_str()),
                  tinyxml2::XML_SUCCESS)
            << language;
        for (auto* item = doc.FirstChildElement("string")->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item"))
            tables[language][item->Attribute("key")] = item->Attribute("value");
        // The [] lookup inserts an empty text for a missing key, so a missing key and an empty
        // translation fail the same check.
        for (const char* key : looked)
            EXPECT_FALSE(tables[language][key].empty()) << language << " " << key;
        // Uses count() because [] would add the key it asks about. The two key lists share no
        // entry, so the insertions made by the loop above cannot disturb this one.
        for (const char* key : untranslated)
            EXPECT_EQ(tables[language].count(key), 0u) << language << " " << key;
    }
    // Equal texts would mean that one table was filled from the other without being translated.
    for (const char* key : looked) EXPECT_NE(tables["english"][key], tables["spanish"][key]) << key;
}

TEST(GeneratedDataTest, ColourListsAndTheRotorShapeAreWhereTheGameLooks) {
    // The number is a bound that must be exceeded, not reached: at least 3 items for the top
    // colours and at least 103 for the bottom ones.
    for (const auto& [name, least] : {std::pair<const char*, int>{"colorTop.xml", 2},
                                      std::pair<const char*, int>{"colorBottom.xml", 102}}) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((kRes + name).c_str()), tinyxml2::XML_SUCCESS) << name;
        int count = 0;
        for (auto* item = doc.FirstChildElement("color")->FirstChildElement("item"); item;
             item = item->NextSiblingElement("item"))
            ++count;
        EXPECT_GT(count, least) << name;
    }
    const std::string text = readFile(kRes + "rotateShape.plist");
    const tf::ValueMap root = tf::PlistReader::parseMap(text.data(), text.size(), "rotateShape");
    // Must stop the test on failure, since at() below needs the key to be there.
    ASSERT_EQ(root.count("bodies"), 1u);
    EXPECT_EQ(root.at("bodies").asValueMap().count("rotateThree"), 1u);
}

}  // namespace
