// The data generator on small hand-made inputs: string tables, colour lists, shapes and the
// song list, read back the way the game reads them.
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Generators.h"
#include "OutputTree.h"
#include "engine/resources/PlistReader.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A complete, valid set of data inputs; each test breaks or inspects one part.
class DataGeneratorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The song covers a single note, two notes sharing a beat (/), a rest (-) and a chord (+),
        // and its order plays the section twice, the second time 12 semitones higher.
        m_assets.write("songs/01-scale.txt",
                       "english Scale\nchinese 音阶\nsection A C4 D4/E4 - F4+A4\norder A A+12\n");
        // The quotes around "Best: " keep its trailing space and are dropped, while those inside
        // the last text belong to it. The title has characters that XML must escape.
        m_assets.write("config/strings/english.txt",
                       "best = \"Best: \"\ntitle = Fish & <Chips>\nsaid = He said \"hi\"\n");
        m_assets.write("config/strings/spanish.txt",
                       "best = \"Mejor: \"\ntitle = Pescado\nsaid = Dijo hola\n");
        // Two colours are the fewest a list may have, and the trailing comment must not count as a
        // fourth value.
        m_assets.write("config/colorTop.colors", "1 2 3\n4 5 6   # comment\n");
        m_assets.write("config/colorBottom.colors", "255 0 0\n0 255 0\n0 0 255\n");
        m_assets.write(
            "config/shapes/rotor.txt",
            "body spinner anchorpoint=0.5,0.5 is_dynamic=true affected_by_gravity=false\n"
            "     allows_rotation=true linear_damping=0 angular_damping=0\n"
            "     velocity_limit=10 angular_velocity_limit=10\n"
            "fixture POLYGON density=1 restitution=0.5 friction=0.5 tag=4 group=0\n"
            "     category_mask=2 collision_mask=3 contact_test_mask=3\n"
            "bar angle=90 length=10 width=2\n");
    }

    // Each call uses a new tree, so m_written counts the files of that run only. `out` must end in
    // '/', as the folders of TempFolder do.
    bool generate(const std::string& out) {
        assetgen::OutputTree tree(m_assets.path(), out, 0);
        const bool ok = assetgen::generateData(tree);
        m_written = tree.filesWritten();
        return ok;
    }

    // key -> value of a generated string table, items in file order.
    std::vector<std::pair<std::string, std::string>> strings(const std::string& language) {
        tinyxml2::XMLDocument doc;
        // EXPECT instead of ASSERT, since a function that returns a value cannot use the fatal
        // macros. After a failed load there is no root element, so the list stays empty and the
        // caller's comparison fails too.
        EXPECT_EQ(doc.LoadFile((m_out.path() + language + "/config/strMap.xml").c_str()),
                  tinyxml2::XML_SUCCESS);
        std::vector<std::pair<std::string, std::string>> items;
        const tinyxml2::XMLElement* root = doc.FirstChildElement("string");
        for (auto* item = root ? root->FirstChildElement("item") : nullptr; item;
             item = item->NextSiblingElement("item"))
            items.emplace_back(item->Attribute("key"), item->Attribute("value"));
        return items;
    }

    tftest::TempFolder m_assets;
    tftest::TempFolder m_out;
    // Files written by the latest generate(), whether it succeeded or not; a later call overwrites
    // it.
    size_t m_written = 0;
};

TEST_F(DataGeneratorTest, StringTablesKeepTextsExactlyPerLanguage) {
    ASSERT_TRUE(generate(m_out.path()));
    using Items = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(strings("english"),
              (Items{{"best", "Best: "}, {"title", "Fish & <Chips>"}, {"said", "He said \"hi\""}}));
    EXPECT_EQ(strings("spanish"),
              (Items{{"best", "Mejor: "}, {"title", "Pescado"}, {"said", "Dijo hola"}}));
}

TEST_F(DataGeneratorTest, StringTablesRejectMissingAndRepeatedKeys) {
    // English keeps its keys best, title and said. The first case lacks said, the second has it
    // twice and the third has no '=' sign.
    const struct {
        const char* spanish;
        const char* message;
    } cases[] = {
        {"best = Mejor\ntitle = Pescado\n", "keys differ"},
        {"best = Mejor\ntitle = Pescado\nsaid = a\nsaid = b\n", "'said' is defined twice"},
        {"best Mejor\n", "expected 'key = text'"},
    };
    for (const auto& c : cases) {
        // Replaces the whole file, so no case carries over into the next.
        m_assets.write("config/strings/spanish.txt", c.spanish);
        // Capturing starts before the run and is ended by GetCapturedStderr in each round, because
        // googletest allows only one capture of stderr at a time.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(generate(m_out.path())) << c.spanish;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
}

TEST_F(DataGeneratorTest, ColourListsBecomeItemsInFileOrder) {
    ASSERT_TRUE(generate(m_out.path()));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((m_out.path() + "colorBottom.xml").c_str()), tinyxml2::XML_SUCCESS);
    // A missing channel reads as -1, which no valid colour contains, so it cannot pass for a real
    // 0.
    std::vector<std::vector<int>> colours;
    for (auto* item = doc.FirstChildElement("color")->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item"))
        colours.push_back({item->IntAttribute("r", -1), item->IntAttribute("g", -1),
                           item->IntAttribute("b", -1)});
    EXPECT_EQ(colours, (std::vector<std::vector<int>>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}));
    EXPECT_TRUE(fs::exists(m_out.path() + "colorTop.xml"));
}

TEST_F(DataGeneratorTest, ColourListsRejectBadLines) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 2 3\n4 5\n", ":2: expected 'r g b'"},  {"1 2 3\n4 5 6 7\n", ":2: expected 'r g b'"},
        {"1 2 3\n4 256 6\n", ":2: 0 to 255 only"}, {"1 2 3\n-1 5 6\n", ":2: 0 to 255 only"},
        {"1 2 3\n", "at least two colours"},  // a random pick never draws entry 0
    };
    for (const auto& c : cases) {
        // colorBottom.colors stays valid, so the failure can only come from this list.
        m_assets.write("config/colorTop.colors", c.text);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(generate(m_out.path())) << c.text;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
    }
}

TEST_F(DataGeneratorTest, ShapeFilesUseTheShapeEditorFormat) {
    ASSERT_TRUE(generate(m_out.path()));
    const std::string text = readFile(m_out.path() + "rotor.plist");
    const tf::ValueMap root = tf::PlistReader::parseMap(text.data(), text.size(), "rotor.plist");
    ASSERT_EQ(root.count("metadata"), 1u);
    EXPECT_EQ(root.at("metadata").asValueMap().at("format").asInt(), 1);
    const tf::ValueMap& body = root.at("bodies").asValueMap().at("spinner").asValueMap();
    // Points are stored as text in braces, so the input 0.5,0.5 comes back as "{0.5,0.5}".
    EXPECT_EQ(body.at("anchorpoint").asString(), "{0.5,0.5}");
    EXPECT_TRUE(body.at("is_dynamic").asBool());
    EXPECT_FALSE(body.at("affected_by_gravity").asBool());
    const tf::ValueVector& fixtures = body.at("fixtures").asValueVector();
    // Stops the test here if the list is empty, before its first entry is used.
    ASSERT_EQ(fixtures.size(), 1u);
    const tf::ValueMap& fixture = fixtures[0].asValueMap();
    EXPECT_EQ(fixture.at("fixture_type").asString(), "POLYGON");
    EXPECT_EQ(fixture.at("collision_mask").asInt(), 3);
    // A bar turned 90 degrees clockwise points down; corners run counter-clockwise.
    const tf::ValueVector& polygon = fixture.at("polygons").asValueVector()[0].asValueVector();
    std::vector<std::string> points;
    for (const tf::Value& p : polygon) points.push_back(p.asString());
    // Unturned, the bar runs from x = 0 to 10 with y from -1 to 1. A clockwise quarter turn takes
    // (x, y) to (y, -x), so (0,-1) becomes (-1,0) and (10,-1) becomes (-1,-10). The corners are
    // compared as text, so a rounding error or a "-0" would fail.
    EXPECT_EQ(points, (std::vector<std::string>{"{-1,0}", "{-1,-10}", "{1,-10}", "{1,0}"}));
}

TEST_F(DataGeneratorTest, ShapeFilesRejectIncompleteBodies) {
    // The body lacks its gravity, rotation, damping and velocity limit settings. The fixture is
    // incomplete as well, but the message has to be about the body.
    m_assets.write("config/shapes/rotor.txt",
                   "body spinner anchorpoint=0.5,0.5 is_dynamic=true\n"
                   "fixture POLYGON density=1\nbar angle=0 length=10 width=2\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(generate(m_out.path()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("body spinner: needs"),
              std::string::npos);
}

TEST_F(DataGeneratorTest, SongListPointsAtEachDictionary) {
    ASSERT_TRUE(generate(m_out.path()));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.LoadFile((m_out.path() + "config/musicList.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* item = doc.FirstChildElement("music")->FirstChildElement("item");
    ASSERT_NE(item, nullptr);
    // The id matches the file name 01-scale.txt without its number and extension, not the English
    // title.
    EXPECT_STREQ(item->Attribute("id"), "scale");
    EXPECT_STREQ(item->Attribute("englishName"), "Scale");
    EXPECT_STREQ(item->Attribute("chineseName"), "音阶");
    EXPECT_EQ(item->NextSiblingElement("item"), nullptr);
    // The filename attribute is relative to the root of the output, not to the config folder that
    // holds the list.
    const std::string text = readFile(m_out.path() + item->Attribute("filename"));
    const tf::ValueMap notes = tf::PlistReader::parseMap(text.data(), text.size(), "song");
    // Key 0 is a silent lead-in, and the beats count on from 1 across both passes. D4/E4 on beat 2
    // gives keys 2 and 2_1, the rest is "0" and the chord F4+A4 joins into "F4A4". Beats 5 to 8
    // repeat this an octave up, so C4 becomes C5.
    const std::map<std::string, std::string> expected = {
        {"0", "0"},  {"1", "C4"}, {"2", "D4"},   {"2_1", "E4"}, {"3", "0"},    {"4", "F4A4"},
        {"5", "C5"}, {"6", "D5"}, {"6_1", "E5"}, {"7", "0"},    {"8", "F5A5"},
    };
    // Comparing whole maps also catches keys that should not be there.
    std::map<std::string, std::string> actual;
    for (const auto& [key, value] : notes) actual[key] = value.asString();
    EXPECT_EQ(actual, expected);
}

TEST_F(DataGeneratorTest, OutputIsReproducibleAndUnchangedFilesAreNotRewritten) {
    tftest::TempFolder other;
    ASSERT_TRUE(generate(m_out.path()));
    // Saved now, because the next generate() replaces m_written.
    const size_t first = m_written;
    EXPECT_GT(first, 0u);
    // A second, empty folder forces every file to be made anew, so equal bytes show that the
    // output does not depend on the run or the folder.
    ASSERT_TRUE(generate(other.path()));
    for (const auto& entry : fs::recursive_directory_iterator(m_out.path())) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), m_out.path()).string();
        EXPECT_EQ(readFile(entry.path().string()), readFile(other.path() + relative)) << relative;
    }
    // The first folder already holds these bytes, so this run must succeed without writing a
    // single file.
    ASSERT_TRUE(generate(m_out.path()));
    EXPECT_EQ(m_written, 0u);
}

}  // namespace
