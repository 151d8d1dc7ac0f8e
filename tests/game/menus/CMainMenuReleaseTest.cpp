#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/catalogue/CModeTable.h"
#include "game/menus/CMainMenu.h"
#include "game/menus/MenusFixture.h"
#include "game/physics/SnakeMode.h"
#include "game/themed/CShootMoon.h"
#include "game/ui/zokUIButton.h"

namespace {

// What a screen used, as the engine's caches know it: the pictures its sprites show and the
// effects started while it ran.
struct Used {
    std::set<std::string> pictures;
    std::set<std::string> effects;
};

class CMainMenuReleaseTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        director()->replaceScene(menu());
        // Long enough for the menu's preloads for the next screens to arrive.
        runOnMenu(80);
    }

    static CMainMenu* menu() { return CSingleton<CMainMenu>::getInstance(); }
    static tf::TextureCache* textures() { return tf::TextureCache::getInstance(); }
    static tf::AudioEngine* audio() { return tf::AudioEngine::getInstance(); }

    static void picturesOf(const tf::Node* node, std::set<std::string>& pictures) {
        if (const auto* sprite = dynamic_cast<const tf::Sprite*>(node)) {
            if (sprite->getTexture()) pictures.insert(sprite->getTexture()->getPath());
        }
        for (const tf::Node* child : node->getChildren()) picturesOf(child, pictures);
    }
    // Runs the frames, noting what the running screen shows and plays meanwhile.
    static void run(int count, Used& used) {
        for (int i = 0; i < count; ++i) {
            const uint64_t started = audio()->getEffectsStarted();
            frames(1);
            if (audio()->getEffectsStarted() != started)
                used.effects.insert(audio()->getLastEffectPath());
            picturesOf(director()->getRunningScene(), used.pictures);
        }
    }
    static void runOnMenu(int count) {
        Used menuUse;
        run(count, menuUse);
    }
    // Starts the game as its tile in the mode selection does, taps it now and then, and goes
    // back to the menu.
    Used play(int mode) {
        Used used;
        tf::Scene* game = CSingleton<CModeTable>::getInstance()->start(mode, 0);
        EXPECT_TRUE(game) << "mode " << mode;
        for (int tapAt = 0; tapAt < 4; ++tapAt) {
            run(20, used);
            tap(240.f, 300.f);
        }
        // The last rocket reaches the top and misses.
        run(60, used);
        // The silent driver plays in real time, far slower than these frames run: the game's
        // effects end here as they would have by the time a player is back on the menu.
        audio()->stopAllEffects();
        director()->popToRootScene();
        runOnMenu(3);
        return used;
    }
    static bool cached(const std::string& picture) {
        return textures()->getTextureForKey(picture) != nullptr;
    }
    static std::string fullPath(const std::string& name) {
        return tf::FileUtils::getInstance()->fullPathForFilename(name);
    }
};

TEST_F(CMainMenuReleaseTest, BackOnTheMenuThePicturesAndSoundsOnlyTheGamesUsedAreGone) {
    // What is decoded on the menu before any game, its preloads included, is the menu's.
    const std::vector<std::string> pictures = textures()->getTexturePaths();
    const std::set<std::string> menuPictures(pictures.begin(), pictures.end());
    const std::vector<std::string> sounds = audio()->getLoadedEffects();
    const std::set<std::string> menuSounds(sounds.begin(), sounds.end());
    ASSERT_TRUE(menuSounds.count(fullPath(zokUIButton::getTouchMusic())));

    std::set<std::string> ownPictures, ownSounds;
    for (int mode : {SnakeMode::kMode, CShootMoon::kMode}) {
        const Used game = play(mode);
        for (const std::string& picture : game.pictures) {
            if (menuPictures.count(picture)) continue;
            ownPictures.insert(picture);
            EXPECT_FALSE(cached(picture)) << picture << " of mode " << mode << " is kept";
        }
        for (const std::string& effect : game.effects) {
            if (menuSounds.count(fullPath(effect))) continue;
            ownSounds.insert(effect);
            EXPECT_FALSE(audio()->isEffectLoaded(effect)) << effect << " of mode " << mode;
        }
        std::set<std::string> shown;
        picturesOf(menu(), shown);
        for (const std::string& picture : shown)
            EXPECT_TRUE(cached(picture)) << "the menu's " << picture << " went";
        const std::vector<std::string> now = audio()->getLoadedEffects();
        for (const std::string& path : menuSounds)
            EXPECT_NE(std::find(now.begin(), now.end(), path), now.end())
                << "the menu's " << path << " went";
    }
    EXPECT_FALSE(ownPictures.empty()) << "the games showed pictures of their own";
    EXPECT_FALSE(ownSounds.empty()) << "the games played effects of their own";

    // Played again, a game shows its own pictures again.
    const Used again = play(SnakeMode::kMode);
    for (const std::string& picture : ownPictures) {
        if (picture.find("Snake") != std::string::npos) {
            EXPECT_TRUE(again.pictures.count(picture)) << picture;
        }
    }
}

}  // namespace
