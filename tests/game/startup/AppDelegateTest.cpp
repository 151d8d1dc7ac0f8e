/*
 * Runs AppDelegate's launch on a headless view and checks what follows: encoded pictures are
 * decoded, the language picks its folder, a loading scene gives way to the main menu, and the app
 * reacts to background, foreground and focus changes. The fixture renews the director, store and
 * search paths around each test, and applicationDidFinishLaunching has to come before the frames
 * that stepFrame drives. Objects held by CSingleton, the menu among them, outlive a test, so some
 * checks depend on whether the menu was already made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/HeadlessView.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "game/catalogue/CGameKeys.h"
#include "game/data/GameData.h"
#include "game/menus/CColorSelectView.h"
#include "game/menus/CMainMenu.h"
#include "game/shell/CSceneEx.h"
#include "game/shell/CSingleton.h"
#include "game/sound/CMusicManager.h"
#include "game/startup/AppDelegate.h"
#include "game/startup/Loading.h"
#include "support/TempFolder.h"

namespace {

const std::string kTrailer = "dataencrypto";
// Only the low byte of the key takes part, since the encoding works one byte at a time.
constexpr int kKeyByte = TILEFALL_CRYPTO_KEY & 0xFF;

// XOR with the same byte undoes itself, so the decoding set up at launch gets plain back. The
// trailer is added after the XOR and stays readable, which is how an encoded picture is told from
// one used as stored.
std::string encoded(std::string plain) {
    for (char& c : plain) c = static_cast<char>(c ^ kKeyByte);
    return plain + kTrailer;
}

std::string asText(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Launches the game's start-up on a headless view, with a scratch folder searched before the
// generated resources and holding the store.
class StartUp : public ::testing::Test {
  protected:
    // The old director and store are destroyed so that the next getInstance builds new ones. The
    // store is dropped and the writable path set before the launch, so that the game's settings
    // are kept in the scratch folder.
    void SetUp() override {
        tf::Director::destroyInstance();
        tf::AutoreleasePool::getInstance().drain();
        tf::UserDefault::destroyInstance();
        m_savedPaths = files()->getSearchPaths();
        useSearchPaths();
        files()->setWritablePath(folder.path());
        app.setView(tf::HeadlessView::create(480, 800));
    }
    // The launch leaves a decode function in the process-wide FileUtils, so it is cleared along
    // with the paths. The view is destroyed only after the director is gone and the pool is
    // drained.
    void TearDown() override {
        tf::TextureCache::destroyInstance();
        tf::Director::destroyInstance();
        tf::AutoreleasePool::getInstance().drain();
        app.destroyView();
        tf::UserDefault::destroyInstance();
        files()->setDataDecodeFun(nullptr);
        files()->setDefaultResourceRootPath("");
        files()->setSearchPaths(m_savedPaths);
    }

    static tf::FileUtils* files() { return tf::FileUtils::getInstance(); }
    static tf::Director* director() { return tf::Director::getInstance(); }
    // The scratch folder is the resource root: the language folders are found under it.
    void useSearchPaths() {
        files()->setDefaultResourceRootPath(folder.path());
        files()->setSearchPaths({folder.path(), std::string(TILEFALL_TEST_RES_DIR) + "/"});
    }

    // Frames until the menu runs; false when it never comes.
    bool runUntilMenu(int frames = 600) {
        // Returns right after the frame in which the menu became the running scene, so a caller
        // can check what that one frame has and has not done.
        for (int i = 0; i < frames; ++i) {
            app.stepFrame();
            if (director()->getRunningScene() == CSingleton<CMainMenu>::getInstance()) return true;
        }
        return false;
    }

    tftest::TempFolder folder;
    AppDelegate app;

  private:
    std::vector<std::string> m_savedPaths;
};

TEST_F(StartUp, DecodesEncodedPngAndJpgOnly) {
    struct Case {
        const char* name;
        std::string stored;
        std::string delivered;
    };
    const std::string plain = "\x89PNG picture bytes";
    const Case cases[] = {
        {"a.png", encoded(plain), plain},
        {"b.jpg", encoded(plain), plain},
        {"c.png", plain, plain},                      // no trailer: used as stored
        {"d.PNG", encoded(plain), encoded(plain)},    // the extension is case-sensitive
        {"e.plist", encoded(plain), encoded(plain)},  // only pictures are decoded
        {"f.png", "ncrypto", "ncrypto"},              // shorter than the trailer
        {"g.png", kTrailer, ""},                      // nothing but the trailer
        {"noextension", encoded(plain), encoded(plain)},
    };
    for (const Case& c : cases) folder.write(c.name, c.stored);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    for (const Case& c : cases)
        EXPECT_EQ(asText(files()->getDataFromFile(c.name)), c.delivered) << c.name;
}

TEST_F(StartUp, SearchesOnlyTheFolderOfItsLanguage) {
    struct Case {
        const char* language;
        const char* found;
        const char* hidden;
    };
    const Case cases[] = {
        {"spanish", "spanish", "english"},
        {"english", "english", "spanish"},
        {"german", "english", "spanish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The launch of the previous case left its language folder on the paths, so they are set
        // afresh.
        useSearchPaths();
        folder.write(std::string(c.found) + "/only-here.txt", c.found);
        folder.write(std::string(c.hidden) + "/only-there.txt", c.hidden);
        ASSERT_TRUE(app.setLanguageOverride(c.language));
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(files()->getStringFromFile("only-here.txt"), c.found);
        EXPECT_EQ(files()->getStringFromFile("only-there.txt"), "");
        // The first case leaves english/only-there.txt behind. The second searches english, and
        // would find that leftover where it expects an empty string.
        std::filesystem::remove_all(folder.path() + "english");
        std::filesystem::remove_all(folder.path() + "spanish");
    }
}

TEST_F(StartUp, ShowsTheSplashThenTheMenuAfterBothLoads) {
    // The menu is made once per process: when an earlier test in this process made it, this
    // launch shows that one again and the menu's own first-launch work is not seen here.
    const bool menuMadeHere = !CSingleton<CMainMenu>::exists();
    // Lowered first, so that the flag found raised below must come from the launch.
    GameData::getInstance()->setJiaZai(false);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    app.stepFrame();
    EXPECT_EQ(director()->getVisibleSize(), tf::Size(480.f, 800.f));
    EXPECT_TRUE(GameData::getInstance()->getJiaZai());
    EXPECT_TRUE(tf::UserDefault::getInstance()->getBoolForKey("jiaZai", false));

    tf::Scene* loading = director()->getRunningScene();
    ASSERT_NE(loading, nullptr);
    ASSERT_EQ(loading->getChildrenCount(), 1u);
    auto* layer = dynamic_cast<Loading*>(loading->getChildren()[0]);
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    auto* white = dynamic_cast<tf::LayerColor*>(layer->getChildren()[0]);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->getColor(), tf::Color3B::WHITE);
    EXPECT_EQ(white->getBoundingBox(), tf::Rect(0.f, 0.f, 480.f, 800.f));
    auto* splash = dynamic_cast<tf::Sprite*>(layer->getChildren()[1]);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->getName(), "slashscreen.jpg");
    ASSERT_NE(splash->getTexture(), nullptr) << "the encoded splash did not decode";
    // The splash is drawn at half size around the middle of the 480 by 800 view, which is 240,
    // 400.
    EXPECT_EQ(splash->getScale(), 0.5f);
    EXPECT_EQ(splash->getPosition(), tf::Vec2(240.f, 400.f));

    // The generated song list is in, every song with its notes.
    CMusicManager* music = CSingleton<CMusicManager>::getInstance();
    ASSERT_FALSE(music->getAllMusicInfos().empty());
    for (const std::string& id : music->getAllMusicInfos()) {
        EXPECT_FALSE(music->getDisplayNameByKey(id).empty()) << id;
        EXPECT_GT(music->getMusicKeys(id).size(), 1u) << id;
    }

    ASSERT_TRUE(runUntilMenu());
    tf::TextureCache* textures = tf::TextureCache::getInstance();
    EXPECT_NE(textures->getTextureForKey("bk_bg_3.jpg"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("slashscreen.jpg"), nullptr) << "shown once, not kept";

    // The menu loaded the game's sheets, but their big pictures wait for a frame to be drawn.
    app.stepFrame();
    if (!menuMadeHere) return;
    ASSERT_NE(tf::SpriteFrameCache::getInstance()->findSpriteFrame("whiteBlock.png"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("blocks.png"), nullptr);
    // The sheet's frames are known before its picture is: blocks.png is absent from the cache just
    // above, and asking for one tile brings it in as that tile's texture.
    tf::Sprite* tile = tf::Sprite::createWithSpriteFrameName("whiteBlock.png");
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile->getTexture(), nullptr);
    EXPECT_EQ(textures->getTextureForKey("blocks.png"), tile->getTexture());
}

// The menu's first frame waits for nothing it does not show: the sheets, the cleared loading
// flag and the sounds decoded ahead come in the frames after it, or at once for a tap that
// comes before them.
TEST_F(StartUp, TheMenusFirstFrameLeavesTheRestOfItsSetupToTheNext) {
    ASSERT_FALSE(CSingleton<CMainMenu>::exists()) << "needs a process of its own, as ctest runs it";
    tf::AudioEngine* audio = tf::AudioEngine::getInstance();
    // Sounds and sprite frames are not cleared by the fixture, and leftovers from before the
    // launch would fail the checks for things not loaded yet.
    audio->stopAllEffects();
    audio->unloadUnusedSounds({});
    tf::SpriteFrameCache* sheets = tf::SpriteFrameCache::getInstance();
    sheets->removeSpriteFrames();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(runUntilMenu());
    tf::UserDefault* store = tf::UserDefault::getInstance();
    EXPECT_EQ(sheets->findSpriteFrame("whiteBlock.png"), nullptr);
    EXPECT_TRUE(store->getBoolForKey("jiaZai", false));
    EXPECT_FALSE(audio->isEffectLoaded("music/Elise015.mp3"));
    EXPECT_TRUE(GameData::getInstance()->getJiaZai())
        << "the flag stays up until its setup is done";

    // A tap on the colour button before the next frame: its screen is made with the sheets.
    const tf::Vec2 colours(360.f, 0.13f * director()->getVisibleSize().height);
    tf::EventDispatcher* touches = director()->getEventDispatcher();
    touches->handleTouchBegan(0, colours);
    touches->handleTouchEnded(0, colours);
    // No frame has been stepped since the tap, so the touch handling itself must have loaded the
    // sheets.
    EXPECT_NE(sheets->findSpriteFrame("whiteBlock.png"), nullptr);

    app.stepFrame();
    EXPECT_TRUE(dynamic_cast<CColorSelectView*>(director()->getRunningScene()));
    // The default is true here and was false in the check before the tap, so both results have to
    // come from a stored value and not from a missing key.
    EXPECT_FALSE(store->getBoolForKey("jiaZai", true));
    EXPECT_FALSE(GameData::getInstance()->getJiaZai());
    EXPECT_TRUE(audio->isEffectLoaded("music/Elise015.mp3")) << "the click first";
    app.stepFrame();
    EXPECT_TRUE(audio->isEffectLoaded("music/error_piano.mp3"));
}

TEST_F(StartUp, ComingBackResumesMusicOnlyWhenItIsEnabled) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    CMusicManager* music = CSingleton<CMusicManager>::getInstance();
    // The music manager outlives the test, so its setting is put back at the end.
    const bool wasEnabled = music->getIsEnablePlayMusic();

    // The observer lives on the stack, so it has to be taken off the notification centre before
    // the test returns.
    struct Observer : tf::Ref {
        int heard = 0;
    } observer;
    tf::NotificationCenter::getInstance()->addObserver(
        &observer, [&](tf::Ref*) { ++observer.heard; }, "resumeMusic");
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        music->setIsEnablePlayMusic(enabled);
        // Counted afresh in each pass: 1 with music enabled and 0 without, although the director
        // resumes in both.
        observer.heard = 0;
        app.enterBackground();
        EXPECT_FALSE(director()->isAnimating());
        app.enterForeground();
        EXPECT_TRUE(director()->isAnimating());
        EXPECT_EQ(observer.heard, enabled ? 1 : 0);
    }
    tf::NotificationCenter::getInstance()->removeAllObservers(&observer);
    music->setIsEnablePlayMusic(wasEnabled);
}

TEST_F(StartUp, LosingTheFocusPausesTheRunningGameOnly) {
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_TRUE(runUntilMenu());
    app.applicationDidLoseFocus();  // the menu is no game: nothing happens
    CSceneEx* game = CSceneEx::create();
    int pauses = 0;
    // Losing the focus reaches a game through the callback given to CGameKeys, so a bare scene
    // with a counter is enough to stand for one.
    CGameKeys::attach(game, CKeyTouches::Kind::None, [&pauses] { ++pauses; });
    director()->pushScene(game);
    // A frame is stepped so that the pushed scene is the running one before the focus goes.
    app.stepFrame();
    app.applicationDidLoseFocus();
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(director()->isAnimating()) << "focus alone keeps the loop running";
}

}  // namespace
