/*
 * Tests the lookup of displayed strings by key: CStrinCfg reads an XML table through the search
 * paths of FileUtils, and getLocalString answers from the table last loaded, or with the key
 * itself. The fixture points the paths at a scratch folder, where writeTable puts a table and then
 * loads. Table, paths and string file name are shared by the whole process, so they are put back
 * after each test. A last test, outside the fixture, reads the shipped tables.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CStrinCfg.h"
#include "support/TempFolder.h"

namespace {

// A resource root with an "english" language folder on the search paths, as at start-up.
class CStrinCfgTest : public ::testing::Test {
  protected:
    // No table is loaded here: a test does that once its file is in place. The root is set before
    // the relative folder name is added, so that english is looked up under the scratch folder.
    void SetUp() override {
        tf::FileUtils* files = tf::FileUtils::getInstance();
        m_savedRoot = files->getDefaultResourceRootPath();
        m_savedPaths = files->getSearchPaths();
        files->setDefaultResourceRootPath(m_res.path());
        files->addSearchPath("english", true);
    }
    // The paths go back before the reload, because loadString reads through them; the reload then
    // replaces entries left from the scratch folder.
    void TearDown() override {
        tf::FileUtils* files = tf::FileUtils::getInstance();
        files->setDefaultResourceRootPath(m_savedRoot);
        files->setSearchPaths(m_savedPaths);
        CStrinCfg::setStringFile("config/strMap.xml");
        table()->loadString();
    }

    static CStrinCfg* table() { return CSingleton<CStrinCfg>::getInstance(); }
    // The load reads the file chosen by setStringFile, not necessarily the one just written: with
    // name config/other.xml the table still comes from config/strMap.xml.
    void writeTable(const std::string& xml, const std::string& name = "config/strMap.xml") {
        m_res.write("english/" + name, xml);
        table()->loadString();
    }

    tftest::TempFolder m_res;

  private:
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

TEST_F(CStrinCfgTest, LooksUpTheLanguageTableAndFallsBackToTheKey) {
    writeTable(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<string>\n"
        "  <item key=\"tip_title\" value=\"Tip\"/>\n"
        "  <item key=\"coin_unenough\" value=\"Not enough coins\"/>\n"
        "  <item key=\"tip_title\" value=\"Notice\"/>\n"
        "  <item key=\"empty\" value=\"\"/>\n"
        "  <item key=\"novalue\"/>\n"
        "  <other key=\"abc\" value=\"never\"/>\n"
        "  <item key=\"accents\" value=\"Espa&#241;ol &amp; m&#225;s\"/>\n"
        "</string>\n");
    EXPECT_EQ(getLocalString("tip_title"), "Notice");  // the later item wins
    EXPECT_EQ(getLocalString("coin_unenough"), "Not enough coins");
    // An empty value is returned as it is, but an item without a value attribute counts as absent
    // and gives its key.
    EXPECT_EQ(getLocalString("empty"), "");
    EXPECT_EQ(getLocalString("novalue"), "novalue");
    EXPECT_EQ(getLocalString("abc"), "abc");
    // Character references arrive as UTF-8: 241 is U+00F1, bytes C3 B1, and 225 is U+00E1, bytes
    // C3 A1.
    EXPECT_EQ(getLocalString("accents"), "Espa\xc3\xb1ol & m\xc3\xa1s");
    EXPECT_EQ((*table())["coin_unenough"], "Not enough coins");
}

TEST_F(CStrinCfgTest, DamagedOrMissingTablesShowKeys) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        int logLines;
    };
    const Case cases[] = {
        {"missing", nullptr, 1},
        {"truncated", "<string><item key=\"tip_title\" value=\"Tip\"/>", 1},
        {"unquoted", "<string><item key=tip_title value=Tip/></string>", 1},
        {"empty", "", 1},
        {"other root", "<strings><item key=\"tip_title\" value=\"Tip\"/></strings>", 1},
    };
    for (const Case& c : cases) {
        // A good table is loaded first in each case, so seeing the key afterwards shows that the
        // failed load dropped the old entries. The truncated case holds one complete item, and
        // even that is not kept.
        writeTable("<string><item key=\"tip_title\" value=\"Tip\"/></string>");
        ASSERT_EQ(getLocalString("tip_title"), "Tip");
        std::filesystem::remove(m_res.path() + "english/config/strMap.xml");
        if (c.text) m_res.write("english/config/strMap.xml", c.text);

        ::testing::internal::CaptureStderr();
        table()->loadString();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(getLocalString("tip_title"), "tip_title") << c.name;
        int lines = 0;
        for (char ch : log) lines += ch == '\n';
        EXPECT_EQ(lines, c.logLines) << c.name << ": " << log;
    }
}

TEST_F(CStrinCfgTest, StringFileCanBeChangedBeforeLoading) {
    m_res.write("english/config/strMap.xml", "<string><item key=\"k\" value=\"main\"/></string>");
    writeTable("<string><item key=\"k\" value=\"other\"/></string>", "config/other.xml");
    EXPECT_EQ(getLocalString("k"), "main");
    CStrinCfg::setStringFile("config/other.xml");
    EXPECT_EQ(getLocalString("k"), "main");  // the loaded table stays until it is read again
    table()->loadString();
    EXPECT_EQ(getLocalString("k"), "other");
}

}  // namespace

namespace {

TEST(ShippedStringTables, ReadCleanlyInEveryLanguage) {
    tf::FileUtils* files = tf::FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    CStrinCfg* table = CSingleton<CStrinCfg>::getInstance();
    std::vector<std::string> titles;
    for (const char* language : {"english", "spanish"}) {
        files->setDefaultResourceRootPath(TILEFALL_TEST_RES_DIR "/");
        files->addSearchPath(language, true);
        ::testing::internal::CaptureStderr();
        table->loadString();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << language;
        titles.push_back(getLocalString("tip_title"));
        EXPECT_NE(titles.back(), "tip_title") << language;
    }
    // The language folder decides which table is read.
    EXPECT_NE(titles[0], titles[1]);
    // A failed EXPECT does not return, so this restoring is reached even when a check above fails.
    files->setDefaultResourceRootPath(savedRoot);
    files->setSearchPaths(savedPaths);
    table->loadString();
}

}  // namespace
