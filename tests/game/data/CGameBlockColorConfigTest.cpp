/*
 * Checks how block colours are read from colorTop.xml and colorBottom.xml, and how
 * getConfigColor() chooses between the stored colour and a random one. A colour is drawn when the
 * random option is on and a new one is due; it is then stored and no longer due, so later calls
 * return it again. The tests with the fixture write their own lists, in which green marks the list
 * and red the position. The configuration is a singleton that keeps what it read, so it has to be
 * loaded again whenever the files or the resource root change.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "GameStoreFixture.h"
#include "engine/core/Random.h"
#include "game/data/CGameBlockColorConfig.h"
#include "game/data/CGameDataMgr.h"
#include "game/shell/CSingleton.h"

namespace {

// A colour list whose item i is (i, marker, 7), so a drawn colour tells its list and position.
std::string markedList(int count, int marker) {
    std::string xml = "<?xml version=\"1.0\"?>\n<color>\n";
    for (int i = 0; i < count; ++i) {
        xml += "<item r=\"" + std::to_string(i) + "\" g=\"" + std::to_string(marker) +
               "\" b=\"7\"/>\n";
    }
    return xml + "</color>\n";
}

class CGameBlockColorConfigTest : public tftest::GameStoreFixture {
  protected:
    // The configuration outlives the test, so it is loaded once more after the fixture's own
    // teardown. Otherwise it would still hold this test's lists when the next one starts.
    void TearDown() override {
        GameStoreFixture::TearDown();
        config()->load();
    }

    // Writes both lists into the resource root and reads them again.
    void useLists(const std::string& top, const std::string& bottom) {
        m_res.write("colorTop.xml", top);
        m_res.write("colorBottom.xml", bottom);
        config()->load();
    }
    static CGameBlockColorConfig* config() {
        return CSingleton<CGameBlockColorConfig>::getInstance();
    }
};

TEST_F(CGameBlockColorConfigTest, ReadsItemsInFileOrderKeepingTheLowEightBits) {
    // Of 300 the low eight bits are 300 - 256 = 44, and -1 becomes 255. A plus sign, an extra
    // attribute and another attribute order are accepted. The element with another name, the item
    // without b and the one with a word for g are left out, so three of the six elements remain.
    useLists(
        "<color>"
        "<item r='1' g='2' b='3'/>"
        "<item r='300' g='-1' b='+255' extra='x'/>"
        "<other r='9' g='9' b='9'/>"
        "<item r='4' g='5'/>"
        "<item r='4' g='five' b='6'/>"
        "<item b='12' g='11' r='10'/>"
        "</color>"
        "<color><item r='99' g='99' b='99'/></color>",
        markedList(3, 2));
    const std::vector<tf::Color3B> expected = {{1, 2, 3}, {44, 255, 255}, {10, 11, 12}};
    EXPECT_EQ(config()->getTopColors(), expected);
    ASSERT_EQ(config()->getBottomColors().size(), 3u);
    EXPECT_EQ(config()->getBottomColors()[2], tf::Color3B(2, 2, 7));
}

TEST_F(CGameBlockColorConfigTest, MissingOrDamagedListsAreEmptyWithOneLogLine) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
    };
    // The truncated text holds one complete item, yet no colour may come from it: a damaged list
    // is dropped as a whole.
    const Case cases[] = {
        {"missing", nullptr},
        {"truncated", "<color><item r='1' g='2' b='3'/>"},
        {"empty", ""},
        {"no colour element", "<colour><item r='1' g='2' b='3'/></colour>"},
        {"binary", "\x89PNG\r\n\x1a\n\x00\x01"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left behind; removing a file that does not exist is no
        // error. The bottom list is good in each case, and its four colours show that a bad top
        // list leaves it alone.
        std::filesystem::remove(m_res.path() + "colorTop.xml");
        if (c.text) m_res.write("colorTop.xml", c.text);
        m_res.write("colorBottom.xml", markedList(4, 2));
        CGameBlockColorConfig* lists = config();  // the first use loads once by itself
        ::testing::internal::CaptureStderr();
        lists->load();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(config()->getTopColors().empty()) << c.name;
        EXPECT_EQ(config()->getBottomColors().size(), 4u) << c.name;
        EXPECT_EQ(linesWith(log, "colorTop.xml"), 1) << c.name << ": " << log;
    }
}

TEST_F(CGameBlockColorConfigTest, StoredColourIsReturnedWhileNoRandomColourIsDue) {
    useLists(markedList(5, 1), markedList(5, 2));
    // Nothing has been stored yet, so this is the default colour.
    EXPECT_EQ(getConfigColor(), tf::Color3B(63, 59, 66));

    setConfigColor({200, 10, 0});
    EXPECT_EQ(store()->getIntegerForKey("gameColorR"), 200);
    EXPECT_EQ(store()->getIntegerForKey("gameColorG"), 10);
    EXPECT_EQ(store()->getIntegerForKey("gameColorB"), 0);
    // Opening the store afresh shows that the colour outlasts the running game.
    reopenStore();
    EXPECT_EQ(getConfigColor(), tf::Color3B(200, 10, 0));

    // A due colour alone does nothing while the random option is off, and is left due.
    data()->setColorSuijiTo(true);
    EXPECT_EQ(getConfigColor(), tf::Color3B(200, 10, 0));
    EXPECT_TRUE(data()->getColorSuijiTo());
}

TEST_F(CGameBlockColorConfigTest, RandomColourIsDrawnOnceWhenDueAndStored) {
    useLists(markedList(5, 1), markedList(5, 2));
    // A fixed seed makes the draw the same in each run.
    tf::Random::seed(11);
    data()->setColorSuiji(true);
    data()->setColorSuijiTo(true);

    const tf::Color3B first = getConfigColor();
    // Green is the marker, 1 for the top list and 2 for the bottom one; either may supply the
    // colour.
    EXPECT_TRUE(first.g == 1 || first.g == 2);
    EXPECT_FALSE(data()->getColorSuijiTo());
    // The fallback of -1 cannot be part of a colour, so a key that was never written would not
    // pass by chance.
    EXPECT_EQ(store()->getIntegerForKey("gameColorR", -1), first.r);
    EXPECT_EQ(store()->getIntegerForKey("gameColorG", -1), first.g);
    // The rows of one game share the colour until a new one is due.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(getConfigColor(), first);
}

TEST_F(CGameBlockColorConfigTest, RandomDrawsSkipPositionZeroAndTheExcludedBottomPositions) {
    useLists(markedList(18, 1), markedList(124, 2));
    // Thousands of draws: kept in memory only, as the draw is what is under test here.
    ::testing::internal::CaptureStderr();
    // The path is emptied before the store is dropped, so the store opened next finds no place for
    // a file. What is logged meanwhile is captured and thrown away.
    tf::FileUtils::getInstance()->setWritablePath("");
    tf::UserDefault::destroyInstance();
    ::testing::internal::GetCapturedStderr();
    tf::Random::seed(5);
    data()->setColorSuiji(true);
    std::set<int> top;
    std::set<int> bottom;
    for (int i = 0; i < 4000; ++i) {
        // A draw clears the due flag. Without setting it again, the loop would get the first
        // colour 4000 times.
        data()->setColorSuijiTo(true);
        const tf::Color3B colour = getConfigColor();
        (colour.g == 1 ? top : bottom).insert(colour.r);
    }
    // Bottom positions 1 to 123 less these 16 leave 107 that may come up. With the 17 of the top
    // list that makes 124, few enough for 4000 draws to reach each of them.
    const std::set<int> excluded = {4, 25, 26, 38, 46, 47, 60, 64, 78, 79, 80, 81, 89, 92, 93, 100};
    EXPECT_EQ(top.size(), 17u);  // every position but 0
    EXPECT_EQ(top.count(0), 0u);
    EXPECT_EQ(bottom.count(0), 0u);
    for (int index : excluded) EXPECT_EQ(bottom.count(index), 0u) << index;
    // Every other bottom position can come up, the last one included.
    EXPECT_EQ(bottom.size(), 123u - excluded.size());
    EXPECT_EQ(bottom.count(123), 1u);
}

TEST_F(CGameBlockColorConfigTest, ListsTooShortToDrawFromKeepTheStoredColour) {
    // Position 0 is never drawn, so a list with a single item offers no more choice than an empty
    // one.
    useLists(markedList(1, 1), "");
    setConfigColor({1, 2, 3});
    data()->setColorSuiji(true);
    // Several seeds are tried, so that the result does not hang on one particular draw.
    for (int seed = 0; seed < 8; ++seed) {
        tf::Random::seed(seed);
        data()->setColorSuijiTo(true);
        EXPECT_EQ(getConfigColor(), tf::Color3B(1, 2, 3)) << seed;
    }
}

TEST_F(CGameBlockColorConfigTest, DataManagerStoresTheColourTileSwitch) {
    CGameDataMgr* manager = CSingleton<CGameDataMgr>::getInstance();
    manager->setIsChangeBlockColor(true);
    EXPECT_TRUE(manager->getIsChangeBlockColor());
    EXPECT_TRUE(store()->getBoolForKey("m_IsChangeBlockColor"));
    manager->setIsChangeBlockColor(false);
    // The fallback is true here, so false can only come from a stored entry.
    EXPECT_FALSE(store()->getBoolForKey("m_IsChangeBlockColor", true));
}

}  // namespace

namespace {

// Works without the fixture and therefore saves and restores the file paths itself. Its checks are
// all EXPECT, which carry on after a failure; an ASSERT would return before the restoring lines
// and leave the shipped root in place for later tests.
TEST(ShippedColourLists, AreReadableAndLongEnoughForTheRandomDraw) {
    tf::FileUtils* files = tf::FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    const std::vector<std::string> savedPaths = files->getSearchPaths();
    files->setDefaultResourceRootPath(TILEFALL_TEST_RES_DIR "/");

    ::testing::internal::CaptureStderr();
    CGameBlockColorConfig* config = CSingleton<CGameBlockColorConfig>::getInstance();
    config->load();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
    // Two entries are the least that allow a draw, because position 0 is skipped.
    EXPECT_GE(config->getTopColors().size(), 2u);
    // More entries than the highest excluded position, or the exclusions would miss colours.
    EXPECT_GT(config->getBottomColors().size(), 100u);

    files->setDefaultResourceRootPath(savedRoot);
    files->setSearchPaths(savedPaths);
    // Comes after the paths are restored, or the singleton would go on holding the shipped lists.
    config->load();
}

}  // namespace
