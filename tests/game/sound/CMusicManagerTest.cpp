/*
 * Tests the song manager: which songs it lists, which one it picks, which notes a tap plays and
 * when sounds are decoded. The fixture points file look-up and the settings store at a scratch
 * folder and registers a host handler as the note player, so notes end up in a list, while effects
 * are checked through the audio engine. Songs and stored choices are written before a manager is
 * made, because it reads them while being built. The director, audio engine, store and game data
 * are shared singletons, so state left by one test can reach the next unless it is reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/Application.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/data/GameData.h"
#include "game/host/CJavaHelper.h"
#include "game/host/HostRegistry.h"
#include "game/sound/CMusicManager.h"
#include "support/TempFolder.h"

namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

// Writes the steps in the order given, so a test can list them out of playing order and leave the
// sorting to the manager. Keys and notes go in unescaped and must not hold characters that mean
// something in XML.
std::string songDictionary(const Steps& steps) {
    std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    for (const auto& [key, note] : steps)
        text += "<key>" + key + "</key><string>" + note + "</string>";
    return text + "</dict></plist>";
}

// The application object the engine asks for the device language.
class LanguageOnly : public tf::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A manager made over a scratch resource folder and a scratch store.
class MusicList : public ::testing::Test {
  protected:
    // SDL's dummy driver needs no sound device. The variable has to be set before SDL audio opens,
    // hence ahead of the first test.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    void SetUp() override {
        m_savedPaths = files()->getSearchPaths();
        files()->setSearchPaths({folder.path()});
        // The old store is dropped before the writable path changes, so the next use opens one
        // under the scratch folder.
        tf::UserDefault::destroyInstance();
        files()->setWritablePath(folder.path() + "data/");
        std::filesystem::create_directories(folder.path() + "data");
        GameData::getInstance()->initData();
        HostRegistry::getInstance()->clear();
        // Stands in for the platform's note player: it records the path and plays nothing. It
        // holds this fixture's address, so TearDown has to clear the registry before the fixture
        // goes.
        HostRegistry::getInstance()->add(CJavaHelper::kSoundNotePlayer, "playSound",
                                         "(Ljava/lang/String;)V", [this](const HostArgs& args) {
                                             played.push_back(std::get<std::string>(args.at(0)));
                                             return HostValue(false);
                                         });
    }
    void TearDown() override {
        tf::Director::destroyInstance();
        HostRegistry::getInstance()->clear();
        tf::UserDefault::destroyInstance();
        GameData::getInstance()->initData();
        files()->setSearchPaths(m_savedPaths);
    }
    static tf::FileUtils* files() { return tf::FileUtils::getInstance(); }
    static tf::UserDefault* store() { return tf::UserDefault::getInstance(); }

    void writeTwoSongs() {
        // Only "ode" and "lost" should be listed: the third entry repeats an id, the fourth has
        // none and the last is not an item. The dictionary of "lost" is not written.
        folder.write("config/musicList.xml",
                     "<?xml version=\"1.0\"?><music>"
                     "<item id=\"ode\" filename=\"songs/ode.plist\" chineseName=\"欢乐颂\" "
                     "englishName=\"Ode to Joy\"/>"
                     "<item id=\"lost\" filename=\"songs/none.plist\" englishName=\"Lost\"/>"
                     "<item id=\"ode\" filename=\"songs/other.plist\" englishName=\"Twice\"/>"
                     "<item englishName=\"No id\" filename=\"songs/ode.plist\"/>"
                     "<other id=\"x\" filename=\"songs/ode.plist\"/>"
                     "</music>");
        // As plain text "10" would sort before "2"; by number the order is 1, 1_1, 2, 10.
        folder.write("songs/ode.plist",
                     songDictionary({{"2", "C4"}, {"1", "C4"}, {"1_1", "C4"}, {"10", "C4"}}));
    }

    // Song 0 "steps" plays, from position 1: D4, the rest, E4 and a silent step. Song 1 is
    // "other". A chosen (not random) song: "steps".
    CMusicManager* stepsChosen() {
        // By number the keys run 1, 2, 2_1, 10, 11, at positions 0 to 4: C4, D4, the rest "0", E4
        // and the empty note.
        folder.write("config/musicList.xml",
                     "<music><item id=\"steps\" filename=\"songs/steps.plist\"/>"
                     "<item id=\"other\" filename=\"songs/other.plist\"/></music>");
        folder.write(
            "songs/steps.plist",
            songDictionary({{"10", "E4"}, {"1", "C4"}, {"2_1", "0"}, {"2", "D4"}, {"11", ""}}));
        folder.write("songs/other.plist", songDictionary({{"1", "C4"}, {"2", "F4"}}));
        // A fresh store plays at random, so both values must be in place before the constructor
        // reads them.
        store()->setBoolForKey("RandomPlay", false);
        store()->setIntegerForKey("laseSelIndex", 0);
        // The fixture owns the manager and hands out a bare pointer. A second call builds the new
        // manager before destroying the old one, whose pointer is then no longer valid.
        m_manager = std::make_unique<CMusicManager>();
        return m_manager.get();
    }
    void dropManager() { m_manager.reset(); }

    // Generated notes in the scratch folder, where a test may remove them.
    void copyGeneratedNotes() {
        std::filesystem::create_directories(folder.path() + "music");
        for (const char* note : {"C4", "D4", "E4", "F4"}) {
            std::filesystem::copy_file(
                std::string(TILEFALL_TEST_RES_DIR) + "/music/" + note + ".mp3",
                folder.path() + "music/" + note + ".mp3",
                std::filesystem::copy_options::overwrite_existing);
        }
    }

    // Makes the generated sound files reachable after the scratch folder.
    void alsoGeneratedResources() {
        // The scratch folder stays first, so a file there wins over a generated one of the same
        // name.
        files()->setSearchPaths({folder.path(), std::string(TILEFALL_TEST_RES_DIR) + "/"});
    }

    // The audio engine outlives the tests: what earlier ones played or decoded goes.
    static void forgetDecodedSounds() {
        tf::AudioEngine::getInstance()->stopAllEffects();
        tf::AudioEngine::getInstance()->unloadUnusedSounds({});
    }

    // Declared first and so destroyed last: the folder outlives the manager.
    tftest::TempFolder folder;
    // Paths of the notes sent to the host, in order. Effects go through the audio engine and do
    // not show up here.
    std::vector<std::string> played;

  private:
    std::vector<std::string> m_savedPaths;
    std::unique_ptr<CMusicManager> m_manager;
};

TEST(CMusicManagerKeys, StepsInPlayingOrderWithSubStepsAfterTheirStep) {
    tf::ValueMap dictionary;
    // Keys come back as numbers, not as written: "007" gives "7", and "x", which holds no number,
    // gives "0" and so comes first. Sub-steps 12_1 and 12_3 stay between 12 and 13.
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

TEST_F(MusicList, ThePlayersSongsFollowTheShippedOnesFromTheirOwnFolder) {
    writeTwoSongs();
    // File names here count from the list's own folder. The path of "out" leads to a file that
    // exists, so it is left out for leaving the folder and not for being missing; the second "ode"
    // loses to the shipped song.
    folder.write("data/songs/musicList.xml",
                 "<music><item id=\"mine\" filename=\"mine.plist\" englishName=\"Mine\"/>"
                 "<item id=\"out\" filename=\"../../songs/ode.plist\" englishName=\"Out\"/>"
                 "<item id=\"ode\" filename=\"mine.plist\" englishName=\"Again\"/>"
                 "<item id=\"also\" filename=\"also.plist\" englishName=\"Also\"/></music>");
    folder.write("data/songs/mine.plist", songDictionary({{"0", "0"}, {"1", "E3G3C4"}}));
    folder.write("data/songs/also.plist", songDictionary({{"0", "0"}, {"1", "C4"}}));
    CMusicManager manager;
    EXPECT_EQ(manager.getAllMusicInfos(), (std::vector<std::string>{"ode", "lost", "mine", "also"}))
        << "no file outside the folder, no id twice";
    EXPECT_TRUE(manager.isImportedSong("mine"));
    EXPECT_FALSE(manager.isImportedSong("ode"));
    EXPECT_EQ(manager.getDisplayNameByKey("ode"), "Ode to Joy");
    EXPECT_EQ(manager.getMusicKeys("mine"), (std::vector<std::string>{"0", "1"}));
    // Their notes are found after the shipped ones.
    folder.write("data/songs/music/E3G3C4.mp3", "not really");
    EXPECT_EQ(files()->fullPathForFilename("music/E3G3C4.mp3"),
              folder.path() + "data/songs/music/E3G3C4.mp3");

    // The chosen song is removed: a random one follows; one still listed keeps its place.
    GameData::getInstance()->setMusicSuiji(true);
    manager.setIsRandomPlayMusic(false);
    // Index 3 is "also", which the next list drops. With the chosen song gone there is nothing to
    // repeat, so random play has to come on and the repeat switch go off.
    manager.setCurPlayFileName(3u);
    folder.write("data/songs/musicList.xml",
                 "<music><item id=\"mine\" filename=\"mine.plist\" englishName=\"Mine\"/></music>");
    manager.reloadImportedSongs();
    EXPECT_EQ(manager.getAllMusicInfos(), (std::vector<std::string>{"ode", "lost", "mine"}));
    EXPECT_TRUE(manager.getIsRandomPlayMusic());
    EXPECT_FALSE(GameData::getInstance()->getMusicSuiji());
    manager.setIsRandomPlayMusic(false);
    // Index 2 is "mine"; the next list puts "new" ahead of it, so the choice has to be followed by
    // id and its index becomes 3.
    manager.setCurPlayFileName(2u);
    folder.write("data/songs/musicList.xml",
                 "<music><item id=\"new\" filename=\"also.plist\" englishName=\"New\"/>"
                 "<item id=\"mine\" filename=\"mine.plist\" englishName=\"Mine\"/></music>");
    manager.reloadImportedSongs();
    EXPECT_EQ(manager.getCurPlayFileName(), "mine");
    EXPECT_EQ(manager.getCurPlayFilenameIndex(), 3u);
    EXPECT_FALSE(manager.getIsRandomPlayMusic());
}

TEST_F(MusicList, MissingOrDamagedListGivesNoSongs) {
    // The empty entry means no file at all and has to come first, because each later pass leaves
    // its list in the folder. The others are a cut-off file, another root element and an item with
    // an empty id.
    for (const char* list : {"", "<music><item id=\"a\" filename=\"songs/ode.plist\"", "<songs/>",
                             "<music><item id=\"\"/></music>"}) {
        SCOPED_TRACE(list);
        if (*list) folder.write("config/musicList.xml", list);
        ::testing::internal::CaptureStderr();
        CMusicManager manager;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("musicList.xml"), std::string::npos)
            << "the player's log says why no note sounds";
        EXPECT_TRUE(manager.getAllMusicInfos().empty());
        EXPECT_EQ(manager.getCurPlayFilenameIndex(), CMusicManager::kNoSong);
        EXPECT_EQ(manager.getCurPlayFileName(), "");
    }
}

TEST_F(MusicList, NotesNamingAnotherFolderAreRefusedAndTheirStepsSilent) {
    folder.write("config/musicList.xml",
                 "<music><item id=\"s\" filename=\"songs/s.plist\"/></music>");
    // Playing starts at position 1, the note of step 2. The five taps cover steps 2 to 6: three
    // refused names that play nothing, then D4 and E4.
    folder.write("songs/s.plist", songDictionary({{"1", "C4"},
                                                  {"2", "../../x"},
                                                  {"3", "sub/C4"},
                                                  {"4", "..\\C4"},
                                                  {"5", "D4"},
                                                  {"6", "E4"}}));
    store()->setBoolForKey("RandomPlay", false);
    store()->setIntegerForKey("laseSelIndex", 0);
    ::testing::internal::CaptureStderr();
    CMusicManager manager;
    for (int tap = 0; tap < 5; ++tap) manager.doPlayMusic(true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(played, (std::vector<std::string>{"music/D4.mp3", "music/E4.mp3"}));
    size_t refused = 0;
    for (size_t at = log.find("not a plain name"); at != std::string::npos;
         at = log.find("not a plain name", at + 1))
        ++refused;
    EXPECT_EQ(refused, 3u) << log;
}

TEST_F(MusicList, ChosenSongAndSwitchesComeFromTheStore) {
    writeTwoSongs();
    struct Case {
        int stored;
        bool valid;
    };
    // 1 and 0 name songs in the list of two; 7 and -3 do not and must be replaced.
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
        if (c.valid) {
            EXPECT_EQ(index, unsigned(c.stored));
        }
        EXPECT_EQ(manager.getCurPlayFileName(), manager.getAllMusicInfos()[index]);
        // The index in use is written back, so a stored 7 does not come up again at the next
        // start. The default of -1 would give away a missing value.
        EXPECT_EQ(store()->getIntegerForKey("laseSelIndex", -1), int(index));
    }
    CMusicManager manager;
    manager.setIsEnablePlayMusic(true);
    EXPECT_EQ(tf::AudioEngine::getInstance()->getEffectsVolume(), 1.f);
    EXPECT_TRUE(store()->getBoolForKey("EnablePlay", false));
}

TEST_F(MusicList, DisplayNamesFollowTheDeviceLanguage) {
    writeTwoSongs();
    LanguageOnly app;
    for (const auto& [language, name] :
         {std::pair{"chinese", "欢乐颂"}, {"spanish", "Ode to Joy"}, {"english", "Ode to Joy"}}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(app.setLanguageOverride(language));
        // Made anew for each language, after the override is set, so its names are chosen under
        // that language.
        CMusicManager manager;
        EXPECT_EQ(manager.getDisplayNameByKey("ode"), name);
        // No Chinese name given: the song has an empty one rather than another language's.
        EXPECT_EQ(manager.getDisplayNameByKey("lost"),
                  language == std::string("chinese") ? "" : "Lost");
    }
}

TEST_F(MusicList, TapsPlayTheNotesInStepOrderThenTheSongRepeatsOrAnotherFollows) {
    for (bool repeat : {true, false}) {
        SCOPED_TRACE(repeat);
        played.clear();
        CMusicManager* music = stepsChosen();
        // With this on, the same song starts again after its end; with it off, random play takes
        // over.
        GameData::getInstance()->setMusicSuiji(repeat);
        ASSERT_EQ(music->getCurPlayFileName(), "steps");

        // Without advancing the same note sounds again.
        EXPECT_EQ(music->doPlayMusic(false), 0);
        EXPECT_EQ(music->getCurPlayIndex(), 1u);
        // The first step is never played; "0" is a rest note, an empty value no sound.
        for (int tap = 0; tap < 3; ++tap) music->doPlayMusic(true);
        // One D4 from the call that did not advance, then positions 1, 2 and 3: D4, the rest and
        // E4.
        EXPECT_EQ(played, (std::vector<std::string>{"music/D4.mp3", "music/D4.mp3",
                                                    "music/empty.mp3", "music/E4.mp3"}));
        EXPECT_EQ(music->getCurPlayIndex(), 4u);

        music->doPlayMusic(true);  // the silent last step ends the song
        EXPECT_EQ(played.size(), 4u);
        EXPECT_EQ(music->getCurPlayIndex(), 1u);
        EXPECT_EQ(music->getIsRandomPlayMusic(), !repeat);
        // The default passed in is the opposite of the expected value, so a switch that was not
        // stored fails the check.
        EXPECT_EQ(store()->getBoolForKey("RandomPlay", repeat), !repeat);
        if (repeat) {
            EXPECT_EQ(music->getCurPlayFileName(), "steps");
        } else {
            EXPECT_EQ(music->getCurPlayFileName(),
                      music->getAllMusicInfos()[music->getCurPlayFilenameIndex()]);
        }
    }
}

TEST_F(MusicList, ChosenSongStartsFromItsFirstPlayedNote) {
    CMusicManager* music = stepsChosen();
    // Choosing a song puts the position back to 1, so the first tap gives F4 and not the C4 at
    // position 0.
    music->setCurPlayFileName(1u);
    EXPECT_EQ(music->getCurPlayFileName(), "other");
    music->doPlayMusic(true);
    EXPECT_EQ(played, (std::vector<std::string>{"music/F4.mp3"}));

    music->setCurPlayFileName(std::string("steps"));
    // Position 3 is E4. restoreIndex() then goes back to 1, so D4 sounds instead of the step after
    // E4.
    music->setCurPlayIndex(3);
    music->doPlayMusic(true);
    music->restoreIndex();
    music->doPlayMusic(true);
    EXPECT_EQ(played, (std::vector<std::string>{"music/F4.mp3", "music/E4.mp3", "music/D4.mp3"}));

    // An index past the list changes the index only.
    music->setCurPlayFileName(9u);
    EXPECT_EQ(music->getCurPlayFilenameIndex(), 9u);
    EXPECT_EQ(music->getCurPlayFileName(), "steps");

    bool low = false, high = false;
    // If the five positions are drawn about evenly, 200 draws make it next to impossible for
    // either end to stay out by chance.
    for (int draw = 0; draw < 200; ++draw) {
        music->doRandomPlayIndex();
        const unsigned position = music->getCurPlayIndex();
        ASSERT_GE(position, 1u);
        ASSERT_LE(position, 5u);
        low |= position == 1;
        high |= position == 5;
    }
    EXPECT_TRUE(low && high) << "every position from 1 to the number of steps can come";
}

TEST_F(MusicList, SoundSwitchSilencesNotesAndEffects) {
    CMusicManager* music = stepsChosen();
    alsoGeneratedResources();
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();

    music->setIsEnablePlayMusic(false);
    const uint64_t before = audio->getEffectsStarted();
    music->doPlayMusic(true);
    music->doPlayError("");
    music->playEffect("music/Elise015.mp3");
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(music->getCurPlayIndex(), 1u) << "a silenced tap moved the song on";
    EXPECT_EQ(audio->getEffectsStarted(), before);

    music->setIsEnablePlayMusic(true);
    struct Case {
        std::string name, heard;
    };
    // An empty name falls back to music/error_piano1.mp3; a given name is played as it is.
    for (const Case& c : {Case{"", "music/error_piano1.mp3"},
                          Case{"music/error_piano.mp3", "music/error_piano.mp3"}}) {
        music->doPlayError(c.name);
        EXPECT_EQ(audio->getLastEffectPath(), c.heard);
    }
    music->playEffect("music/Elise015.mp3");
    EXPECT_EQ(audio->getLastEffectPath(), "music/Elise015.mp3");
    EXPECT_EQ(audio->getEffectsStarted(), before + 3);
}

TEST_F(MusicList, HeldBackSoundsDecodeOnePerFrameInOrderOnceStartedBeforeAnyTap) {
    copyGeneratedNotes();
    alsoGeneratedResources();
    tf::Director* director = tf::Director::getInstance();
    director->setFixedDeltaTime(0.016667f);
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    forgetDecodedSounds();
    CMusicManager* music = stepsChosen();
    // The effects as listed, then the chosen song's notes in playing order ("steps": C4 at
    // position 0, D4, the rest, E4).
    const std::vector<std::string> expected = {"music/Elise015.mp3", "music/error_piano.mp3",
                                               "music/newBest.mp3",  "music/error_piano1.mp3",
                                               "music/C4.mp3",       "music/D4.mp3",
                                               "music/empty.mp3",    "music/E4.mp3"};
    std::vector<std::string> decoded;
    // Runs one frame and notes which sounds are new. Two sounds decoded in the same frame would be
    // added in the expected order, so it is the count after each frame, not the final list, that
    // shows only one came.
    const auto frame = [&] {
        director->mainLoop();
        for (const std::string& sound : expected) {
            if (audio->isEffectLoaded(sound) &&
                std::find(decoded.begin(), decoded.end(), sound) == decoded.end())
                decoded.push_back(sound);
        }
    };
    // Start-up's frames decode nothing until the first screen says so.
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(decoded.empty()) << decoded.front();

    music->startPreloading();
    // Four effects and four notes take eight frames. The silent last step adds none.
    for (size_t i = 0; i < expected.size(); ++i) {
        frame();
        EXPECT_EQ(decoded.size(), i + 1) << "one sound a frame";
    }
    EXPECT_EQ(decoded, expected);
    EXPECT_FALSE(audio->isEffectLoaded("music/F4.mp3")) << "a song not chosen yet was decoded";
    // With nothing left to decode, the scheduled call has to have removed itself.
    EXPECT_FALSE(director->getScheduler()->isScheduled("CMusicManager::preloadNotes", music));

    // No frame runs before the check: at this point a chosen song's notes are decoded within the
    // call.
    music->setCurPlayFileName(1u);
    EXPECT_TRUE(audio->isEffectLoaded("music/F4.mp3"));
}

TEST_F(MusicList, ASongChosenWhileEffectsWaitKeepsThemAhead) {
    copyGeneratedNotes();
    alsoGeneratedResources();
    tf::Director* director = tf::Director::getInstance();
    director->setFixedDeltaTime(0.016667f);
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    const std::vector<std::string> effects = {"music/Elise015.mp3", "music/error_piano.mp3",
                                              "music/newBest.mp3", "music/error_piano1.mp3"};
    const auto effectsDecoded = [&] {
        return std::all_of(effects.begin(), effects.end(), [&](const std::string& effect) {
            return audio->isEffectLoaded(effect);
        });
    };
    struct Case {
        const char* how;
        std::function<void(CMusicManager*)> choose;
    };
    const Case cases[] = {
        // The catalogue draws a song before anything was decoded: its notes come one a frame.
        {"drawn", [](CMusicManager* music) { music->doRandomMusic(); }},
        // The song selection names one once decoding has begun: its notes decode at once.
        {"named",
         [&](CMusicManager* music) {
             // One effect is decoded in this frame; three still wait when the song is named.
             music->startPreloading();
             director->mainLoop();
             music->setCurPlayFileName(1u);
             EXPECT_TRUE(audio->isEffectLoaded("music/F4.mp3"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        forgetDecodedSounds();
        CMusicManager* music = stepsChosen();
        c.choose(music);
        // In the drawn case four frames are just enough for the four effects, so no note may come
        // ahead of them. startPreloading() is not called there, so the draw itself has to set the
        // decoding going.
        for (int i = 0; i < 4; ++i) director->mainLoop();
        EXPECT_TRUE(effectsDecoded()) << "the effects were dropped or came after the notes";
        for (int i = 0; i < 10; ++i) director->mainLoop();
        // The draw may pick either song, so the note to look for depends on the result.
        const bool other = music->getCurPlayFileName() == "other";
        EXPECT_TRUE(audio->isEffectLoaded(other ? "music/F4.mp3" : "music/D4.mp3"));
        // Gone before the next pass, so nothing it has scheduled can decode sounds after they are
        // forgotten.
        dropManager();
    }
}

TEST_F(MusicList, AManagerThatGoesAwayLeavesNoDecodingBehind) {
    copyGeneratedNotes();
    tf::Director* director = tf::Director::getInstance();
    CMusicManager* music = stepsChosen();
    music->startPreloading();
    ASSERT_TRUE(director->getScheduler()->isScheduled("CMusicManager::preloadNotes", music));
    // No frame has run yet, so the decoding is still due when the destructor has to take it off
    // the scheduler.
    dropManager();
    EXPECT_FALSE(director->getScheduler()->isScheduled("CMusicManager::preloadNotes", music));
    director->mainLoop();  // under the sanitizers, a call into the gone manager would stop here
}

TEST_F(MusicList, ASongThatFollowsInTheMiddleOfAGameIsDecodedOverTheNextFrames) {
    copyGeneratedNotes();
    CMusicManager* music = stepsChosen();
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    tf::Director* director = tf::Director::getInstance();
    director->setFixedDeltaTime(0.016667f);
    GameData::getInstance()->setMusicSuiji(false);

    // Play "steps" to its end until the random pick lands on "other".
    int taps = 0;
    // Each run through "steps" takes four taps, positions 1 to 4, so 400 taps allow 100 draws; the
    // limit keeps the loop from running for ever if "other" does not come. No frame runs in the
    // loop, so the check after it sees only what the taps themselves decoded.
    while (music->getCurPlayFileName() != "other" && taps < 400) {
        music->doPlayMusic(true);
        ++taps;
    }
    ASSERT_EQ(music->getCurPlayFileName(), "other");
    EXPECT_FALSE(audio->isEffectLoaded("music/F4.mp3")) << "the tap's frame decoded a song";
    director->mainLoop();
    EXPECT_TRUE(audio->isEffectLoaded("music/F4.mp3"));
}

}  // namespace
