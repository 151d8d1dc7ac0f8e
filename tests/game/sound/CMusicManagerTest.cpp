#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/sound/CMusicManager.h"
#include "support/TempFolder.h"

namespace {

std::string songDictionary(const std::vector<std::string>& keys) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (const std::string& key : keys) text += "<key>" + key + "</key><string>C4</string>";
    return text + "</dict></plist>";
}

// A manager made over a scratch resource folder and a scratch store.
class MusicList : public ::testing::Test {
  protected:
    void SetUp() override {
        m_savedPaths = files()->getSearchPaths();
        files()->setSearchPaths({folder.path()});
        tf::UserDefault::destroyInstance();
        files()->setWritablePath(folder.path() + "data/");
        std::filesystem::create_directories(folder.path() + "data");
    }
    void TearDown() override {
        tf::UserDefault::destroyInstance();
        files()->setSearchPaths(m_savedPaths);
    }
    static tf::FileUtils* files() { return tf::FileUtils::getInstance(); }
    static tf::UserDefault* store() { return tf::UserDefault::getInstance(); }

    void writeTwoSongs() {
        folder.write("config/musicList.xml",
                     "<?xml version=\"1.0\"?><music>"
                     "<item id=\"ode\" filename=\"songs/ode.plist\" chineseName=\"欢乐颂\" "
                     "englishName=\"Ode to Joy\"/>"
                     "<item id=\"lost\" filename=\"songs/none.plist\" englishName=\"Lost\"/>"
                     "<item id=\"ode\" filename=\"songs/other.plist\" englishName=\"Twice\"/>"
                     "<item englishName=\"No id\" filename=\"songs/ode.plist\"/>"
                     "<other id=\"x\" filename=\"songs/ode.plist\"/>"
                     "</music>");
        folder.write("songs/ode.plist", songDictionary({"2", "1", "1_1", "10"}));
    }

    tftest::TempFolder folder;

  private:
    std::vector<std::string> m_savedPaths;
};

TEST(CMusicManagerKeys, StepsInPlayingOrderWithSubStepsAfterTheirStep) {
    tf::ValueMap dictionary;
    for (const char* key : {"13", "12_3", "2", "12", "12_1", "007", "x", "100"})
        dictionary[key] = tf::Value("C4");
    EXPECT_EQ(CMusicManager::praseKeys(dictionary),
              (std::vector<std::string>{"0", "2", "7", "12", "12_1", "12_3", "13", "100"}));
    EXPECT_TRUE(CMusicManager::praseKeys({}).empty());
}

TEST_F(MusicList, ReadsEverySongOnceInListOrder) {
    writeTwoSongs();
    CMusicManager manager;
    EXPECT_EQ(manager.getAllMusicInfos(), (std::vector<std::string>{"ode", "lost"}));
    EXPECT_EQ(manager.getDisplayNameByKey("ode"), "Ode to Joy");
    EXPECT_EQ(manager.getDisplayNameByKey("nobody"), "");
    EXPECT_EQ(manager.getMusicKeys("ode"), (std::vector<std::string>{"1", "1_1", "2", "10"}));
    // A song whose dictionary is missing stays listed and plays nothing.
    EXPECT_TRUE(manager.getMusicKeys("lost").empty());

    // A fresh store plays at random: some listed song is current, from its start.
    EXPECT_TRUE(manager.getIsRandomPlayMusic());
    ASSERT_LT(manager.getCurPlayFilenameIndex(), 2u);
    EXPECT_EQ(manager.getCurPlayFileName(),
              manager.getAllMusicInfos()[manager.getCurPlayFilenameIndex()]);
    EXPECT_EQ(manager.getCurPlayIndex(), 1u);
}

TEST_F(MusicList, MissingOrDamagedListGivesNoSongs) {
    for (const char* list :
         {"", "<music><item id=\"a\" filename=\"songs/ode.plist\"", "<songs/>"}) {
        SCOPED_TRACE(list);
        if (*list) folder.write("config/musicList.xml", list);
        CMusicManager manager;
        EXPECT_TRUE(manager.getAllMusicInfos().empty());
        EXPECT_EQ(manager.getCurPlayFilenameIndex(), CMusicManager::kNoSong);
        EXPECT_EQ(manager.getCurPlayFileName(), "");
    }
}

TEST_F(MusicList, ChosenSongAndSwitchesComeFromTheStore) {
    writeTwoSongs();
    struct Case {
        int stored;
        bool valid;
    };
    for (const Case& c : {Case{1, true}, Case{0, true}, Case{7, false}, Case{-3, false}}) {
        SCOPED_TRACE(c.stored);
        store()->setBoolForKey("RandomPlay", false);
        store()->setBoolForKey("EnablePlay", false);
        store()->setIntegerForKey("laseSelIndex", c.stored);
        CMusicManager manager;
        EXPECT_FALSE(manager.getIsRandomPlayMusic());
        EXPECT_FALSE(manager.getIsEnablePlayMusic());
        EXPECT_EQ(tf::AudioEngine::getInstance()->getEffectsVolume(), 0.f);
        const unsigned index = manager.getCurPlayFilenameIndex();
        ASSERT_LT(index, 2u) << "a stored choice that names no song still gives a song";
        if (c.valid) EXPECT_EQ(index, unsigned(c.stored));
        EXPECT_EQ(manager.getCurPlayFileName(), manager.getAllMusicInfos()[index]);
        EXPECT_EQ(store()->getIntegerForKey("laseSelIndex", -1), int(index));
    }
    CMusicManager manager;
    manager.setIsEnablePlayMusic(true);
    EXPECT_EQ(tf::AudioEngine::getInstance()->getEffectsVolume(), 1.f);
    EXPECT_TRUE(store()->getBoolForKey("EnablePlay", false));
}

}  // namespace
