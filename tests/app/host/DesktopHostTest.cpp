/*
 * Runs the desktop host against a real scene, a temporary folder and the game's own calling
 * classes. The fixture starts a scene with a fixed frame time; a test then installs the host,
 * calls the game's static methods and looks at the results in files, in the scene's children or in
 * the audio engine. Time passes only when a test calls advance(), so delays can be checked to the
 * frame. The host registry, the director and the ad handler are shared by the whole process, which
 * is why the fixture clears them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/host/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "game/host/CJavaHelper.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/FullAdsHandler.h"
#include "game/host/HostRegistry.h"
#include "game/ui/zokUIDialog.h"
#include "support/TempFolder.h"

namespace tf::app {
namespace {

// The file is read in binary so that its bytes are compared unchanged. A file that cannot be
// opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A short silent mono 16-bit PCM WAV file.
std::string silentWav() {
    // A tenth of a second at 22050 samples per second, which makes 4410 bytes of data.
    const uint32_t samples = 2205;
    std::string out = "RIFF";
    // WAV numbers are little-endian whatever the machine: 4446, or 0x115E, is written as 5E 11 00
    // 00.
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const auto u16 = [&](uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    // The RIFF size counts what follows it: 36 more header bytes and the samples, 4446 in all.
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    // The format block is 16 bytes long: PCM, one channel, the sample rate, 44100 bytes per second
    // (22050 times 2), 2 bytes per sample frame and 16 bits per sample. These must agree with one
    // another and with the data size.
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    out += "data";
    u32(samples * 2);
    out.append(samples * 2, '\0');
    return out;
}

class DesktopHostTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.05f;

    void SetUp() override {
        HostRegistry::getInstance()->clear();
        Director* director = Director::getInstance();
        director->setFixedDeltaTime(kFrame);
        scene = Scene::create();
        director->runWithScene(scene);
        director->mainLoop();
    }
    void TearDown() override {
        // A callback left over from a test may refer to that test's local variables, so it is
        // dropped before another test can trigger it.
        FullAdsHandler::getInstance()->cleanFullCallbacks();
        HostRegistry::getInstance()->clear();
        Director::destroyInstance();
    }
    static void advance(float seconds) {
        // Half is added so that the division rounds to the nearest frame; 0.3 / 0.05 may come out
        // just under 6 in floating point and would lose a frame when cut off.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Director::getInstance()->mainLoop();
        }
    }
    bool panelShown() const { return scene->getChildByName(DesktopHost::kPanelName) != nullptr; }

    tftest::TempFolder folder;
    Scene* scene = nullptr;
};

TEST_F(DesktopHostTest, EventsAppendOneLineEachToTheLogOfTheDataFolder) {
    DesktopHost::install(folder.path(), false);
    CPlatformDelegate::doEventByName("mode_zhuanquan");
    CPlatformDelegate::doEventByName("F-2048");
    // The next run keeps what the last one wrote.
    DesktopHost::install(folder.path(), false);
    CPlatformDelegate::doEventByName("Relay");
    // The second install appends to the log instead of starting it afresh, and the order of the
    // events is kept.
    EXPECT_EQ(readFile(folder.path() + "events.log"), "mode_zhuanquan\nF-2048\nRelay\n");

    // A data folder that cannot be written loses the event, not the game.
    DesktopHost::install(folder.path() + "missing/folder", false);
    CPlatformDelegate::doEventByName("lost");
    // The host does not create the missing folders either.
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "missing"));
}

TEST_F(DesktopHostTest, APageOrAMailThatCannotOpenTellsThePlayerAndATapClosesTheNote) {
    DesktopHost::install(folder.path(), false);
    // Without a display nothing opens.
    std::string saved[2];
    const char* names[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
    // The values are copied before the variables are removed, since the pointer from getenv does
    // not outlast that.
    for (int i = 0; i < 2; ++i) {
        if (const char* value = std::getenv(names[i])) saved[i] = value;
        unsetenv(names[i]);
    }
    struct Case {
        void (*call)();
        const char* text;  // the key itself: these tests load no string table
    };
    for (const Case& c : {Case{CPlatformDelegate::doRate, DesktopHost::kPageFailure},
                          Case{CPlatformDelegate::doSendEmail, DesktopHost::kMailFailure}}) {
        c.call();
        advance(0.3f);
        // Searches the scene afresh on each call, so it can be asked again after the tap. It gives
        // nullptr when no child is a dialog.
        const auto shownNote = [&]() -> zokUIDialog* {
            zokUIDialog* note = nullptr;
            for (Node* child : scene->getChildren()) {
                if (auto* dialog = dynamic_cast<zokUIDialog*>(child)) note = dialog;
            }
            return note;
        };
        zokUIDialog* note = shownNote();
        ASSERT_TRUE(note) << c.text;
        bool said = false;
        for (Node* child : note->getBackground()->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child)) said = label->getString() == c.text;
        }
        EXPECT_TRUE(said) << c.text;
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
        // A tap is a touch that begins and ends at the same point under the same id.
        dispatcher->handleTouchBegan(0, {240.f, 400.f});
        dispatcher->handleTouchEnded(0, {240.f, 400.f});
        advance(0.3f);
        // A closed note is gone: the scene holds no dialog any more.
        EXPECT_EQ(shownNote(), nullptr) << "a tap closes the note";
    }
    for (int i = 0; i < 2; ++i) {
        if (!saved[i].empty()) setenv(names[i], saved[i].c_str(), 1);
    }
}

TEST_F(DesktopHostTest, EveryHostMethodTheGameCallsIsThere) {
    DesktopHost::install(folder.path(), false);
    // Host methods are looked up by class and method name as text, so a misspelt or forgotten one
    // would not show when compiling. Only their presence is checked; none is run.
    const char* methods[] = {
        "setBannerIsTop", "setBannerVisible", "doRequestFullAd", "isFullAdFinished", "doShowFullAd",
        "doRate",         "doEventByName",    "vibrate",         "doShake",          "doSendEmail",
        "openWebUrl",     "doOpenStoreUrl",   "copyToPhoto",     "importSong",       "removeSong"};
    for (const char* method : methods) {
        EXPECT_TRUE(HostRegistry::getInstance()->contains(CJavaHelper::kFunctionLibrary, method))
            << method;
    }
    EXPECT_TRUE(HostRegistry::getInstance()->contains(CJavaHelper::kSoundNotePlayer, "playSound"));
}

TEST_F(DesktopHostTest, NotesPlayThroughTheAudioEngine) {
    folder.write("music/n.wav", silentWav());
    // The note is named by a relative path, which is found through this search path.
    FileUtils::getInstance()->setSearchPaths({folder.path()});
    DesktopHost::install(folder.path(), false);
    AudioEngine* audio = AudioEngine::getInstance();
    // The audio engine is a shared singleton and may have played before, so the test compares the
    // count with its earlier value.
    const uint64_t before = audio->getEffectsStarted();
    CSingleton<CJavaHelper>::getInstance()->callStaticVoidString(CJavaHelper::kSoundNotePlayer,
                                                                 "playSound", "music/n.wav");
    EXPECT_EQ(audio->getEffectsStarted(), before + 1);
    EXPECT_EQ(audio->getLastEffectPath(), "music/n.wav");
    // The fixture does not reset the audio engine or the search paths, so the test undoes both
    // itself before its folder goes away.
    AudioEngine::destroyInstance();
    FileUtils::getInstance()->setSearchPaths({});
}

TEST_F(DesktopHostTest, FullAdsExistOnlyWhenSimulated) {
    DesktopHost::install(folder.path(), false);
    EXPECT_FALSE(CPlatformDelegate::isFullAdFinished());
    CPlatformDelegate::doShowInterstitialAd();
    EXPECT_FALSE(panelShown());

    // Installing again over the first host switches the simulated ads on.
    DesktopHost::install(folder.path(), true);
    EXPECT_TRUE(CPlatformDelegate::isFullAdFinished());
}

TEST_F(DesktopHostTest, ASimulatedAdClosesItselfOrOnATapAndThenTheGameGoesOn) {
    DesktopHost::install(folder.path(), true);
    // Seconds until the player taps the panel; 0: no tap.
    for (const float tapAfter : {0.f, 1.f}) {
        int runs = 0;
        FullAdsHandler::getInstance()->showFull([&runs] { ++runs; }, false);
        ASSERT_TRUE(panelShown());
        // The panel must lie above the layer named "dialog_banLayer", which is in the scene at the
        // same time.
        EXPECT_GT(scene->getChildByName(DesktopHost::kPanelName)->getLocalZOrder(),
                  scene->getChildByName("dialog_banLayer")->getLocalZOrder());
        EXPECT_FALSE(CPlatformDelegate::isFullAdFinished()) << "one ad at a time";
        if (tapAfter > 0.f) {
            advance(tapAfter);
            EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
            dispatcher->handleTouchBegan(0, {240.f, 400.f});
            dispatcher->handleTouchEnded(0, {240.f, 400.f});
        } else {
            // Without a tap the panel is still there after 58 frames, 2.9 seconds, and gone by 62
            // frames, 3.1 seconds.
            advance(2.9f);
            EXPECT_TRUE(panelShown());
            advance(0.2f);
        }
        // In the tap round no frame has run since the touch ended, so the tap must remove the
        // panel at once.
        EXPECT_FALSE(panelShown());
        // The game's callback does not run together with the closing. It comes within the next 0.3
        // seconds, and exactly once.
        EXPECT_EQ(runs, 0);
        advance(0.3f);
        EXPECT_EQ(runs, 1) << "tap after " << tapAfter;
        EXPECT_EQ(scene->getChildByName("dialog_banLayer"), nullptr);
        // An ad is ready again, which the second round of the loop depends on.
        EXPECT_TRUE(CPlatformDelegate::isFullAdFinished());
    }
}

TEST_F(DesktopHostTest, PicturesAreSavedInsideThePhotosFolderOnly) {
    const std::string picture = folder.write("shot.png", "picture bytes");
    DesktopHost::install(folder.path() + "data", false);
    // Of the wanted name only the last part counts, so "../../best.png" ends up as best.png in the
    // photos folder.
    EXPECT_TRUE(CPlatformDelegate::doCopyPictureToPhoto(picture, "../../best.png", false));
    EXPECT_EQ(readFile(folder.path() + "data/photos/best.png"), "picture bytes");
    // ".." leaves no file name to save under, so the call fails; so does the one below, whose
    // source picture does not exist.
    EXPECT_FALSE(CPlatformDelegate::doCopyPictureToPhoto(picture, "..", false));
    EXPECT_FALSE(
        CPlatformDelegate::doCopyPictureToPhoto(folder.path() + "none.png", "a.png", false));
}

}  // namespace
}  // namespace tf::app
